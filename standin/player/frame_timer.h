#pragma once

#include <functional>
#include <windows.h>

namespace standin {

// A hidden top-level window of class "ATL:StandinFrameTimer" on the creating thread whose timer 1
// runs at the movie's frame rate. A host may find the window by its class and set timer 1 itself.
class FrameTimer {
public:
    explicit FrameTimer(std::function<void()> tick) : tick_(std::move(tick)) {}
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;
    ~FrameTimer();

    // Starts ticking at the frame rate; the first tick comes as soon as the thread is idle.
    void Start(double framesPerSecond);
    void Stop();
    HWND Window() const { return window_; }

    static unsigned IntervalMs(double framesPerSecond);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);

    std::function<void()> tick_;
    HWND window_ = nullptr;
};

} // namespace standin
