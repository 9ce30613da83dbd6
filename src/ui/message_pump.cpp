/*
 * Empties the thread's message queue without waiting for new messages, so long work can call it
 * between steps and return.
 */
#include "ui/message_pump.h"

#include <windows.h>

namespace vt::ui {

bool ProcessPendingMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

} // namespace vt::ui
