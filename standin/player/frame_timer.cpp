/*
 * Drives the movie with window timers. Start creates a hidden window on first use and sets a
 * repeating timer and a one-shot timer on it; WindowProc finds the FrameTimer in the window's user
 * data and OnTimer runs the tick callback. Timer messages arrive on the thread that created the
 * window, which therefore has to run a message loop. Stop destroys the window and with it the
 * timers, and a later Start makes a new one.
 */
#include "standin/player/frame_timer.h"

#include "standin/player/module_state.h"

namespace standin {

namespace {

constexpr UINT_PTR kFrameTimerId = 1;
constexpr UINT_PTR kFirstFrameTimerId = 2;

bool RegisterTimerClass(WNDPROC procedure) {
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof existing;
    // The class is shared by the timers of this module, and registering it a second time would
    // fail.
    if (GetClassInfoExW(ModuleInstance(), kFrameTimerClassName, &existing)) return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = ModuleInstance();
    wc.lpszClassName = kFrameTimerClassName;
    return RegisterClassExW(&wc) != 0;
}

} // namespace

FrameTimer::~FrameTimer() {
    Stop();
}

unsigned FrameTimer::IntervalMs(double framesPerSecond) {
    // The negated test also sends NaN to the fallback of 83 ms. Otherwise 24 frames per second
    // give 41.67, cut to 41 ms, and 0.01 gives 100000, held at 60000.
    if (!(framesPerSecond > 0.0)) return 1000 / 12;
    const double ms = 1000.0 / framesPerSecond;
    if (ms < 1.0) return 1;
    if (ms > 60000.0) return 60000;
    return static_cast<unsigned>(ms);
}

void FrameTimer::Start(double framesPerSecond) {
    if (!window_) {
        if (!RegisterTimerClass(&FrameTimer::WindowProc)) return;
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kFrameTimerClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, ModuleInstance(), nullptr);
        if (!window_) return;
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // Setting an id that already exists replaces that timer, so another Start only changes the
    // rate.
    SetTimer(window_, kFrameTimerId, IntervalMs(framesPerSecond), nullptr);
    SetTimer(window_, kFirstFrameTimerId, USER_TIMER_MINIMUM, nullptr);
}

void FrameTimer::Stop() {
    if (!window_) return;
    // Cleared first, so that messages sent during destruction find no object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    window_ = nullptr;
}

void FrameTimer::OnTimer(UINT_PTR id) {
    // The one-shot timer is killed before the tick, so it cannot fire again if the tick runs a
    // message loop.
    if (id == kFirstFrameTimerId)
        KillTimer(window_, kFirstFrameTimerId);
    else if (id != kFrameTimerId)
        return;
    if (tick_) tick_();
}

LRESULT CALLBACK FrameTimer::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        if (auto* self = reinterpret_cast<FrameTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            try {
                self->OnTimer(wParam);
            } catch (...) {
                // A failed frame is dropped; the next tick tries again.
            }
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace standin
