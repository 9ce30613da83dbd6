#pragma once

#include <algorithm>
#include <chrono>
#include <windows.h>

namespace vt::ui {

// Runs the thread's message loop until WM_QUIT and returns the quit code (-1 when GetMessageW fails).
inline int RunMessageLoop() {
    MSG msg;
    BOOL got;
    while ((got = ::GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) return -1;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

// Dispatches the messages already waiting. When it meets WM_QUIT it posts it again, so that the
// loop that runs the thread ends too, and returns false; true otherwise.
inline bool ProcessPendingMessages() {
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

// Dispatches messages as they come for the given time (a splash screen's wait, for one); returns
// false as soon as WM_QUIT comes (posted again, as above).
inline bool PumpMessagesFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    for (;;) {
        if (!ProcessPendingMessages()) return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left.count()), QS_ALLINPUT,
                                      MWMO_INPUTAVAILABLE);
    }
}

// Dispatches messages as they come until condition() holds or the timeout has passed; condition()'s
// last answer. The condition is asked again after every batch of messages and at least every 10 ms.
template <class Condition> bool PumpMessagesUntil(Condition&& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (!ProcessPendingMessages()) return static_cast<bool>(condition());
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return static_cast<bool>(condition());
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<long long>(left.count(), 10)),
                                      QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

} // namespace vt::ui
