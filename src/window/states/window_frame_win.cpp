/*
 * Reads and changes a window's style and its minimized, maximized or normal state through Win32.
 * The state ShowStateOf reports can be handed to RestoreShowState later, which calls ShowWindow
 * only when the window is not in that state already, but sends WM_SIZE either way.
 */
#include "window/states/window_frame_win.h"

namespace vt {

std::uint32_t WindowStyle(HWND window) {
    return static_cast<std::uint32_t>(::GetWindowLongPtrW(window, GWL_STYLE));
}

void SetWindowStyle(HWND window, std::uint32_t style) {
    ::SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowShowState ShowStateOf(HWND window) {
    if (::IsIconic(window)) return WindowShowState::Minimized;
    if (::IsZoomed(window)) return WindowShowState::Maximized;
    return WindowShowState::Normal;
}

void RestoreShowState(HWND window, WindowShowState state) {
    WPARAM kind = SIZE_RESTORED;
    switch (state) {
    case WindowShowState::Minimized:
        if (!::IsIconic(window)) ::ShowWindow(window, SW_SHOWMINNOACTIVE);
        kind = SIZE_MINIMIZED;
        break;
    case WindowShowState::Maximized:
        if (!::IsZoomed(window)) ::ShowWindow(window, SW_SHOWMAXIMIZED);
        kind = SIZE_MAXIMIZED;
        break;
    case WindowShowState::Normal:
        if (::IsIconic(window) || ::IsZoomed(window)) ::ShowWindow(window, SW_RESTORE);
        break;
    }
    // Read after ShowWindow, so that WM_SIZE carries the client size of the state just entered and
    // not that of the one before.
    RECT client{};
    ::GetClientRect(window, &client);
    ::SendMessageW(window, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
}

} // namespace vt
