#pragma once

#include <windows.h>

namespace vt::ui {

// The creation and destruction messages (WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY) come from
// the system alone, sent on the window's own thread while it creates or destroys the window. Any
// program can send or post them as well; acting on such a forged one would end a window's part while
// the window lives on (or the engine with it).
inline bool IsLifetimeMessage(UINT message) {
    return message == WM_NCCREATE || message == WM_CREATE || message == WM_DESTROY || message == WM_NCDESTROY;
}

// In a window procedure: a lifetime message sent from another thread, which is always forged. A
// procedure answers it 0 and passes it to no one.
inline bool IsForgedLifetimeMessage(UINT message) {
    return IsLifetimeMessage(message) && ::InSendMessageEx(nullptr) != ISMEX_NOSEND;
}

// Drops the lifetime messages posted to the calling thread's windows before any message loop of the
// thread (its own, a message box's, a menu's) dispatches them: the system never posts them. Lives as
// long as the thread's windows do.
class ForgedMessageFilter {
public:
    ForgedMessageFilter();
    ~ForgedMessageFilter();
    ForgedMessageFilter(const ForgedMessageFilter&) = delete;
    ForgedMessageFilter& operator=(const ForgedMessageFilter&) = delete;

private:
    HHOOK hook_ = nullptr;
};

} // namespace vt::ui
