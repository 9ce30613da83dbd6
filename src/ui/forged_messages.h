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

// In a window procedure: a lifetime message sent from another thread while the system is not creating
// or destroying that window, which is always forged. A procedure answers it 0 and passes it to no one.
// The system's own lifetime messages may come while the thread is answering another program's message
// (a WM_CLOSE sent from outside destroys the window); on a thread with a ForgedMessageFilter they are
// told apart by the creations and destructions the filter watches.
bool IsForgedLifetimeMessage(HWND window, UINT message);

// Drops the lifetime messages posted to the calling thread's windows before any message loop of the
// thread (its own, a message box's, a menu's) dispatches them: the system never posts them. Watches the
// thread's window creations and destructions for IsForgedLifetimeMessage. Lives as long as the thread's
// windows do.
class ForgedMessageFilter {
public:
    ForgedMessageFilter();
    ~ForgedMessageFilter();
    ForgedMessageFilter(const ForgedMessageFilter&) = delete;
    ForgedMessageFilter& operator=(const ForgedMessageFilter&) = delete;

private:
    HHOOK posted_ = nullptr;
    HHOOK lifetimes_ = nullptr;
};

} // namespace vt::ui
