/*
 * Carries out the joystick handler's effects through Windows calls and the members of parts_. An
 * empty callback or null variables pointer is allowed and means no open menu, a default Rect or no
 * variable written.
 */
#include "commands/notify/joystick_output_win.h"

#include "win32/text.h"

namespace vt {

bool WindowJoystickOutput::MenuOpen() {
    return parts_.menuOpen && parts_.menuOpen();
}

void WindowJoystickOutput::PostKey(KeyMessage message, std::int32_t key) {
    // Bits 30 and 31 say that the key was down and is now being released, as in a real WM_KEYUP.
    const LPARAM flags = message == KeyMessage::Up ? static_cast<LPARAM>(0xC0000000u) : 0;
    ::PostMessageW(parts_.window, static_cast<UINT>(message),
                   static_cast<WPARAM>(static_cast<std::uint32_t>(key)), flags);
}

void WindowJoystickOutput::LeftButton(bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // No movement flag is set, so the click lands where the cursor already is.
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &input, sizeof input);
}

Rect WindowJoystickOutput::PlayerArea() {
    return parts_.playerArea ? parts_.playerArea() : Rect{};
}

Point WindowJoystickOutput::CursorPos() {
    POINT p{};
    ::GetCursorPos(&p);
    return {p.x, p.y};
}

void WindowJoystickOutput::SetCursorPos(Point p) {
    ::SetCursorPos(p.x, p.y);
}

void WindowJoystickOutput::SetVariable(std::string_view name, std::string_view value) {
    if (parts_.variables) parts_.variables->SetVariable(win32::AnsiToUtf16(name), win32::AnsiToUtf16(value));
}

char WindowJoystickOutput::DecimalSeparator() {
    return UserDecimalSeparator();
}

char UserDecimalSeparator() {
    char separator[8] = {};
    // The count includes the terminating null, so 0 is a failure and 1 an empty text; both fall
    // through to the point.
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) > 1)
        return separator[0];
    return '.';
}

} // namespace vt
