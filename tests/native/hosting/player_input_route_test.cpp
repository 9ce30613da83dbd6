/*
 * Checks where window messages for the player go, as a pure function of the message, its
 * parameters and a set of conditions. RoutePlayerInput returns a decision that holds the route,
 * the message and parameters to pass on, which may have been rewritten, and notes on side effects
 * such as keys to record. RoutePlayerWrapperMessage is a separate, smaller filter with routes of
 * its own. Neither call depends on an earlier one, so the order of the cases does not matter.
 */
#include "player/host/player_input_route.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace input_message;

// Win32 message numbers for input that the tables below also send through the router.
constexpr std::uint32_t kMouseMove = 0x0200;
constexpr std::uint32_t kMouseWheel = 0x020A;
constexpr std::uint32_t kSysKeyDown = 0x0104;

// Packs a point as Win32 does, x in the low word and y in the high word. Cutting each to 16 bits
// first keeps the sign of a negative x out of the y half: (5, -3) becomes 0xFFFD0005. The step
// through a signed 32-bit value extends the sign on 64-bit builds, so expected values compare
// equal only if the router does the same.
std::intptr_t PointParam(int x, int y) {
    return static_cast<std::intptr_t>(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
                                  (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16)));
}

struct RouteCase {
    const char* what;
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    PlayerInputConditions conditions;
    PlayerInputRoute route;
};

TEST(PlayerInputRoute, WhereEachMessageGoes) {
    // The defaults have mouse and keyboard interaction on, and the other sets change what their
    // name says. The sets for engine controls are copied from one another, so the order of these
    // lines matters.
    PlayerInputConditions normal;
    PlayerInputConditions customCursor;
    customCursor.customCursor = true;
    PlayerInputConditions noMouse;
    noMouse.mouseInteraction = false;
    PlayerInputConditions noKeyboard;
    noKeyboard.keyboardInteraction = false;
    PlayerInputConditions overControl;
    overControl.engineControlUnderPointer = true;
    PlayerInputConditions overControlCaptured = overControl;
    overControlCaptured.windowHasCapture = true;
    // The window's own capture stays on in this copy. The expected route is still the base
    // procedure, so an engine control that holds the mouse takes precedence over windowHasCapture,
    // even with the pointer elsewhere.
    PlayerInputConditions controlHoldsTheMouse = overControlCaptured;
    controlHoldsTheMouse.engineControlUnderPointer = false;
    controlHoldsTheMouse.engineControlCaptured = true;
    PlayerInputConditions tabStays;
    tabStays.messageOption = true;

    // Switched-off input is treated in two ways: mouse messages fall through to the base
    // procedure, whereas key messages are answered on the spot. Window capture brings a click over
    // an engine control back to the player. With messageOption set, Tab stays with the engine both
    // as a key and as a character.
    const RouteCase cases[] = {
        {"hit test never", kNcHitTest, 0, 0, normal, PlayerInputRoute::BaseProcedure},
        {"cursor in the client area", kSetCursor, 0, kHitClient, normal, PlayerInputRoute::Player},
        {"cursor over the caption", kSetCursor, 0, 2, normal, PlayerInputRoute::BaseProcedure},
        {"cursor while the engine keeps its own", kSetCursor, 0, kHitClient, customCursor,
         PlayerInputRoute::BaseProcedure},
        {"mouse move", kMouseMove, 0, PointParam(3, 4), normal, PlayerInputRoute::Player},
        {"mouse without interaction", kLButtonDown, 0, 0, noMouse, PlayerInputRoute::BaseProcedure},
        {"mouse over an engine control", kLButtonDown, 0, 0, overControl, PlayerInputRoute::BaseProcedure},
        {"mouse over a control while captured", kLButtonDown, 0, 0, overControlCaptured,
         PlayerInputRoute::Player},
        {"mouse off an engine control that holds it", kLButtonUp, 0, 0, controlHoldsTheMouse,
         PlayerInputRoute::BaseProcedure},
        {"wheel", kMouseWheel, 0, 0, normal, PlayerInputRoute::Player},
        {"key", kKeyDown, 'A', 0, normal, PlayerInputRoute::Player},
        {"key without interaction", kKeyDown, 'A', 0, noKeyboard, PlayerInputRoute::Answer},
        {"system key without interaction", kSysKeyDown, 'A', 0, noKeyboard, PlayerInputRoute::Answer},
        {"tab", kKeyDown, 9, 0, normal, PlayerInputRoute::Player},
        {"tab kept by the engine", kKeyDown, 9, 0, tabStays, PlayerInputRoute::BaseProcedure},
        {"tab character kept by the engine", kChar, 9, 0, tabStays, PlayerInputRoute::BaseProcedure},
        {"key code 0", kKeyDown, 0, 0, normal, PlayerInputRoute::BaseProcedure},
        {"system command", kSysCommand, 0, 0, normal, PlayerInputRoute::BaseProcedure},
        {"move", kMove, 0, 0, normal, PlayerInputRoute::BaseProcedure},
        {"size", kSize, 0, 0, normal, PlayerInputRoute::BaseProcedure},
        {"anything else", kUser + 5, 0, 0, normal, PlayerInputRoute::Player},
    };
    for (const RouteCase& c : cases)
        EXPECT_EQ(RoutePlayerInput(c.message, c.wParam, c.lParam, c.conditions).route, c.route) << c.what;
}

TEST(PlayerInputRoute, KeysAreCountedBeforeTheyAreDropped) {
    PlayerInputConditions tabStays;
    tabStays.messageOption = true;
    // The table above sends this same Tab to the base procedure. The decision still has to report
    // key 9 as down, so the recording cannot depend on the player getting the message.
    const auto down = RoutePlayerInput(kKeyDown, 9, 0, tabStays);
    EXPECT_EQ(down.keyDown, 9u);
    // The release is reported in a field of its own, and the field for a press stays empty.
    const auto up = RoutePlayerInput(kKeyUp, 'Q', 0, {});
    EXPECT_EQ(up.keyUp, unsigned{'Q'});
    EXPECT_FALSE(up.keyDown);
    // Codes beyond the set are not kept; nothing is kept when the keyboard is off.
    EXPECT_FALSE(RoutePlayerInput(kKeyDown, 300, 0, {}).keyDown);
    PlayerInputConditions noKeyboard;
    noKeyboard.keyboardInteraction = false;
    EXPECT_FALSE(RoutePlayerInput(kKeyDown, 'A', 0, noKeyboard).keyDown);
}

// The codes are the control characters that Ctrl+V, Ctrl+X, Ctrl+C and Ctrl+A produce. Each
// becomes a command message with the command in wParam.
TEST(PlayerInputRoute, EditCharactersBecomeCommands) {
    const std::pair<std::uintptr_t, std::uint32_t> table[] = {
        {0x16, kPasteCommand}, {0x18, kCutCommand}, {0x03, kCopyCommand}, {0x01, kSelectAllCommand}};
    for (const auto& [character, command] : table) {
        // The lParam is deliberately not zero, so the zero expected below shows that it is
        // replaced and not just carried over.
        const auto d = RoutePlayerInput(kChar, character, 0x1234, {});
        EXPECT_EQ(d.route, PlayerInputRoute::Player);
        EXPECT_EQ(d.message, kCommand);
        EXPECT_EQ(d.wParam, command);
        EXPECT_EQ(d.lParam, 0);
    }
    // A plain letter c is code 0x63, not 0x03, and goes through with all its values unchanged.
    const auto plain = RoutePlayerInput(kChar, 'c', 7, {});
    EXPECT_EQ(plain.message, kChar);
    EXPECT_EQ(plain.wParam, std::uintptr_t{'c'});
    EXPECT_EQ(plain.lParam, 7);
}

TEST(PlayerInputRoute, FullScreenMovesThePointerByTheWindowOffset) {
    PlayerInputConditions fullScreen;
    fullScreen.fullScreen = true;
    fullScreen.windowOffset = {200, 10};
    // The offset is added to the point: 5 + 200 = 205 and -3 + 10 = 7.
    const auto moved = RoutePlayerInput(kMouseMove, 0, PointParam(5, -3), fullScreen);
    EXPECT_EQ(moved.lParam, PointParam(205, 7));
    // This catches a y read without its sign, which the lParam check cannot. Then -3 would be
    // 65533 and the sum 65543, whose low 16 bits are again 7, but the pointer would hold the full
    // number.
    EXPECT_EQ(moved.pointer, (Point{205, 7}));

    // An opaque player is not offset, and neither is a window that is not full screen.
    PlayerInputConditions opaque = fullScreen;
    opaque.opaquePlayer = true;
    EXPECT_EQ(RoutePlayerInput(kMouseMove, 0, PointParam(5, 6), opaque).lParam, PointParam(5, 6));
    EXPECT_EQ(RoutePlayerInput(kMouseMove, 0, PointParam(5, 6), {}).pointer, (Point{5, 6}));
}

TEST(PlayerInputRoute, RightClickAndActivationSideEffects) {
    // Only the right button press asks for the menu to be set; the left one must not.
    EXPECT_TRUE(RoutePlayerInput(kRButtonDown, 0, 0, {}).setMenu);
    EXPECT_FALSE(RoutePlayerInput(kLButtonDown, 0, 0, {}).setMenu);
    // The low word of wParam tells whether the window becomes active. The message itself still
    // goes to the player, and the notice is posted in addition.
    const auto active = RoutePlayerInput(kActivate, 1, 0, {});
    EXPECT_TRUE(active.postActivated);
    EXPECT_EQ(active.route, PlayerInputRoute::Player);
    EXPECT_FALSE(RoutePlayerInput(kActivate, 0, 0, {}).postActivated);
    // The high word (minimised) alone is no activation.
    EXPECT_FALSE(RoutePlayerInput(kActivate, 0x10000, 0, {}).postActivated);
    // In Win32, answering TRUE to a cursor message stops further handling, which would otherwise
    // set another cursor over the player's.
    EXPECT_TRUE(RoutePlayerInput(kSetCursor, 0, kHitClient, {}).answerTrueWhenHandled);
}

// Painting depends on whether the player is opaque: an opaque one paints through the saved
// procedure, a transparent one answers zero. With the keyboard off, both ends of the key range are
// answered with one, while a left click still gets through. The press and the release of the right
// button take different routes.
TEST(PlayerWrapperRoute, TheFilterInFrontOfThePlayersOwnWindow) {
    const struct {
        std::uint32_t message;
        bool opaque;
        bool keyboard;
        PlayerWrapperRoute route;
    } cases[] = {
        {kPaint, true, true, PlayerWrapperRoute::Saved},
        {kPaint, false, true, PlayerWrapperRoute::AnswerZero},
        {kRButtonDown, true, true, PlayerWrapperRoute::SystemDefault},
        {kRButtonUp, false, true, PlayerWrapperRoute::Nothing},
        {kKeyDown, false, false, PlayerWrapperRoute::AnswerOne},
        {kKeyLast, true, false, PlayerWrapperRoute::AnswerOne},
        {kKeyDown, false, true, PlayerWrapperRoute::Saved},
        {kLButtonDown, false, false, PlayerWrapperRoute::Saved},
        {kLButtonUp, true, true, PlayerWrapperRoute::Saved},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoutePlayerWrapperMessage(c.message, c.opaque, c.keyboard), c.route)
            << c.message << " " << c.opaque << c.keyboard;
}

} // namespace
} // namespace vt
