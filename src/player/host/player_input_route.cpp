/*
 * Decides where window messages go, without calling the system or keeping state, so a result
 * depends on the arguments alone. RoutePlayerInput serves the windowless player: it starts from a
 * decision that leaves the message to the window, adds side effects and rewrites as it goes, and
 * reaches the player route only at the end. An early return therefore means the window's own
 * handling, unless an answer was set. RoutePlayerWrapperMessage serves the time when the control
 * still has its own window.
 */
#include "player/host/player_input_route.h"

namespace vt {

namespace {

using namespace input_message;

bool IsMouse(std::uint32_t message) {
    return message >= kMouseFirst && message <= kMouseLast;
}

bool IsKey(std::uint32_t message) {
    return message >= kKeyFirst && message <= kKeyLast;
}

// Signed, because coordinates left of or above the client area are negative: 0xFFFB reads as -5.
std::int16_t LowWord(std::intptr_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(value) & 0xFFFF);
}

std::int16_t HighWord(std::intptr_t value) {
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(value) >> 16) & 0xFFFF);
}

// The inverse of LowWord and HighWord. Going through 16 bits keeps a negative x out of the upper
// half: -5 and 10 give 0x000AFFFB.
std::intptr_t PointParam(std::int32_t x, std::int32_t y) {
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint16_t>(x));
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint16_t>(y));
    return static_cast<std::intptr_t>(static_cast<std::int32_t>(low | (high << 16)));
}

} // namespace

std::optional<std::uint32_t> EditCommandForCharacter(std::uintptr_t character) {
    switch (character) {
    case 0x16:
        return kPasteCommand;
    case 0x18:
        return kCutCommand;
    case 0x03:
        return kCopyCommand;
    case 0x01:
        return kSelectAllCommand;
    default:
        return std::nullopt;
    }
}

PlayerInputDecision RoutePlayerInput(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                     const PlayerInputConditions& c) {
    PlayerInputDecision d;
    d.message = message;
    d.wParam = wParam;
    d.lParam = lParam;

    if (message == kNcHitTest) return d;
    if (message == kSetCursor) {
        const auto hitTest = static_cast<std::uint16_t>(static_cast<std::uint32_t>(lParam) & 0xFFFF);
        if (c.customCursor || hitTest != kHitClient) return d;
        d.answerTrueWhenHandled = true;
    }

    if (IsMouse(message)) {
        // A capture held for an engine control is tested first, since windowHasCapture is true
        // then as well. Otherwise a capture keeps a drag with the player even when the pointer
        // crosses an engine control.
        if (c.engineControlCaptured || (c.engineControlUnderPointer && !c.windowHasCapture)) return d;
        if (!c.mouseInteraction) return d;
        std::int32_t x = LowWord(lParam), y = HighWord(lParam);
        // The message and the remembered pointer move together: (100, 50) with an offset of (8,
        // 30) becomes (108, 80).
        if (c.fullScreen && !c.opaquePlayer) {
            x += c.windowOffset.x;
            y += c.windowOffset.y;
            d.lParam = PointParam(x, y);
        }
        d.pointer = Point{x, y};
    }

    if (message == kRButtonDown) d.setMenu = true;
    // The low word is zero when the window is being deactivated.
    if (message == kActivate && (wParam & 0xFFFF) != 0) d.postActivated = true;

    if (IsKey(message)) {
        if (!c.keyboardInteraction) {
            d.route = PlayerInputRoute::Answer;
            d.answer = 1;
            return d;
        }
        // Recorded before the returns below, so a key that stays with the window is still tracked.
        if (message == kKeyDown && wParam <= 255) d.keyDown = static_cast<unsigned>(wParam);
        if (message == kKeyUp && wParam <= 255) d.keyUp = static_cast<unsigned>(wParam);
        if (wParam == 9 && c.messageOption) return d;
        if (wParam == 0) return d;
        if (message == kChar) {
            if (const auto command = EditCommandForCharacter(wParam)) {
                d.message = kCommand;
                d.wParam = *command;
                d.lParam = 0;
            }
        }
    }

    if (message == kSysCommand || message == kMove || message == kSize) return d;
    d.route = PlayerInputRoute::Player;
    return d;
}

// Painting and the right button are settled before the keyboard preference, which touches key
// messages alone.
PlayerWrapperRoute RoutePlayerWrapperMessage(std::uint32_t message, bool opaquePlayer,
                                             bool keyboardInteraction) {
    if (message == kPaint) return opaquePlayer ? PlayerWrapperRoute::Saved : PlayerWrapperRoute::AnswerZero;
    if (message == kRButtonDown || message == kRButtonUp)
        return opaquePlayer ? PlayerWrapperRoute::SystemDefault : PlayerWrapperRoute::Nothing;
    if (IsKey(message) && !keyboardInteraction) return PlayerWrapperRoute::AnswerOne;
    return PlayerWrapperRoute::Saved;
}

} // namespace vt
