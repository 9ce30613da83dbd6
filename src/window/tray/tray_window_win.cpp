/*
 * Hides the main window and brings it back, forcing a full repaint by moving it away and back.
 */
#include "window/tray/tray_window_win.h"

#include "ui/message_loop.h"
#include "window/tray/taskbar_button_win.h"

namespace vt {

void HideToTray(HWND window) {
    ::ShowWindow(window, SW_HIDE);
}

void RestoreFromTray(HWND window, bool hideTaskbarButton) {
    ShowTaskbarButton(window, false);
    ::ShowWindow(window, ::IsIconic(window) ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(window);
    // Showing gave the window its button again.
    if (hideTaskbarButton) ShowTaskbarButton(window, false);
    // Read after the window is shown, so that a minimised window returns to its restored place and
    // size.
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    // The size gives the far position: an 800 by 600 window goes to (-799, -599), which leaves one
    // pixel of it at the origin.
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    ::SetWindowPos(window, nullptr, 1 - width, 1 - height, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    ui::ProcessPendingMessages();
    ::SetWindowPos(window, nullptr, bounds.left, bounds.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

} // namespace vt
