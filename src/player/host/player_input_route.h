#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <optional>

namespace vt {

// Window messages the routing below looks at, by their system numbers.
namespace input_message {
constexpr std::uint32_t kActivate = 0x0006;
constexpr std::uint32_t kPaint = 0x000F;
constexpr std::uint32_t kSetCursor = 0x0020;
constexpr std::uint32_t kNcHitTest = 0x0084;
constexpr std::uint32_t kKeyFirst = 0x0100;
constexpr std::uint32_t kKeyDown = 0x0100;
constexpr std::uint32_t kKeyUp = 0x0101;
constexpr std::uint32_t kChar = 0x0102;
constexpr std::uint32_t kKeyLast = 0x0108;
constexpr std::uint32_t kCommand = 0x0111;
constexpr std::uint32_t kSysCommand = 0x0112;
constexpr std::uint32_t kMove = 0x0003;
constexpr std::uint32_t kSize = 0x0005;
constexpr std::uint32_t kMouseFirst = 0x0200;
constexpr std::uint32_t kLButtonDown = 0x0201;
constexpr std::uint32_t kLButtonUp = 0x0202;
constexpr std::uint32_t kRButtonDown = 0x0204;
constexpr std::uint32_t kRButtonUp = 0x0205;
constexpr std::uint32_t kMouseLast = 0x020A;
constexpr std::uint32_t kUser = 0x0400;
constexpr std::uint16_t kHitClient = 1;
} // namespace input_message

// The message the main window posts itself when it is activated, so the player's focus is put right
// once activation is over.
constexpr std::uint32_t kActivatedMessage = input_message::kUser + 0x76;

// Edit commands the player understands, sent in place of the control characters typed for them.
constexpr std::uint32_t kPasteCommand = 0xE125;
constexpr std::uint32_t kCutCommand = 0xE123;
constexpr std::uint32_t kCopyCommand = 0xE122;
constexpr std::uint32_t kSelectAllCommand = 0xE12A;

// What the main window knows when a message arrives for the windowless player.
struct PlayerInputConditions {
    bool customCursor = false;       // the engine keeps its own cursor
    bool mouseInteraction = true;    // the user's preference
    bool keyboardInteraction = true; // the user's preference
    bool messageOption = false;      // Tab stays with the engine
    bool engineControlUnderPointer = false;
    // One of the engine's own controls holds the mouse since a press on it; the window then holds
    // the capture on that control's behalf, not on the player's.
    bool engineControlCaptured = false;
    bool windowHasCapture = false;
    bool fullScreen = false;
    bool opaquePlayer = false;
    Point windowOffset; // the window's top-left minus its monitor's, used in full screen
};

enum class PlayerInputRoute {
    BaseProcedure, // the window's own handling
    Answer,        // answered with `answer`, nobody else sees it
    Player,        // given to the player; if it does not handle it, the window's own handling
};

struct PlayerInputDecision {
    PlayerInputRoute route = PlayerInputRoute::BaseProcedure;
    std::intptr_t answer = 0;
    // The message as it goes on (an edit character becomes a command, a pointer position moves).
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    bool setMenu = false;            // the player's menu is switched on before it sees a right click
    bool postActivated = false;      // post kActivatedMessage to the window
    std::optional<unsigned> keyDown; // a key to add to the keys seen down
    std::optional<unsigned> keyUp;   // a key to remove from them
    std::optional<Point> pointer;    // the pointer position to remember (client coordinates)
    // The player handled a cursor query: the window says it set the cursor.
    bool answerTrueWhenHandled = false;
};

// Decides where one message of the main window goes while the player is windowless.
PlayerInputDecision RoutePlayerInput(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                     const PlayerInputConditions& conditions);

// The command an edit control character (Ctrl+V, Ctrl+X, Ctrl+C, Ctrl+A) stands for.
std::optional<std::uint32_t> EditCommandForCharacter(std::uintptr_t character);

// What the filter in front of the player's own window (while it still has one) does with a message.
enum class PlayerWrapperRoute {
    Saved,         // the control's own handling
    AnswerZero,    // answered 0: the engine paints
    AnswerOne,     // swallowed
    SystemDefault, // the system's default handling of the control's window
    Nothing,       // answered 0 without anyone seeing it
};
PlayerWrapperRoute RoutePlayerWrapperMessage(std::uint32_t message, bool opaquePlayer,
                                             bool keyboardInteraction);

} // namespace vt
