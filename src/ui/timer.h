#pragma once

#include <windows.h>

namespace vt::ui {

// A window timer: WM_TIMER with wParam = Id() reaches the window every period while it runs. Killed
// when the object goes (or the window is destroyed first, which kills its timers too).
class Timer {
public:
    Timer(HWND window, UINT_PTR id) : window_(window), id_(id) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() { Stop(); }

    // (Re)starts with a period in milliseconds; false when the system refused.
    bool Start(UINT periodMs) {
        running_ = ::SetTimer(window_, id_, periodMs, nullptr) != 0;
        return running_;
    }
    void Stop() {
        if (running_) ::KillTimer(window_, id_);
        running_ = false;
    }
    bool Running() const { return running_; }
    UINT_PTR Id() const { return id_; }

private:
    HWND window_;
    UINT_PTR id_;
    bool running_ = false;
};

} // namespace vt::ui
