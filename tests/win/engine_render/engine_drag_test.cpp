// Dragging the window of a packed projector with real mouse input. A program of its own: the input it
// sends leaves the sending thread's state changed under Wine, which other tests in the same process
// would see.

#include "tests/win/engine/engine_window.h"
#include "tests/win/engine_render/render_run.h"
#include "tests/win/support/polling.h"

#include <gtest/gtest.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

// Real mouse input, as the user gives it: a move of the pointer to a screen point, a left press or a
// release.
void MovePointerTo(int x, int y) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((x * 65536 + 65535) / ::GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = static_cast<LONG>((y * 65536 + 65535) / ::GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof input);
}
void PressLeftButton(bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &input, sizeof input);
}

// With the drag switch on, pressing the left button on the windowless player's shape and moving the
// mouse drags the window along, also while the player takes the mouse for its own buttons.
TEST(EngineRender, ClickToMoveDragsTheWindowOfTheWindowlessPlayer) {
    PackRequest request = RenderRequest("Click to move", ShapeMovie(), 0, 0);
    request.settings.SetByName("ClickToMove", 1);
    request.settings.SetByName("PrefDefaults[0]", 1);
    request.settings.SetByName("StayOnTop", 1);
    EngineUnderTest engine(request);
    ASSERT_TRUE(engine.Window());
    ASSERT_TRUE(engine.MovieDone());
    BringToTop(engine.Window(), 960, 230);
    RECT start{};
    ::GetWindowRect(engine.Window(), &start);
    // The middle of the movie's shape, which the window's region holds.
    const POINT press{start.left + (kShape.left + kShape.right) / 2,
                      start.top + (kShape.top + kShape.bottom) / 2};
    constexpr int kDx = 60, kDy = 40;
    MovePointerTo(press.x, press.y);
    ASSERT_TRUE(WaitUntil(
        [&] {
            POINT now{};
            return ::GetCursorPos(&now) && now.x == press.x && now.y == press.y;
        },
        5s));
    const DWORD thread = ::GetWindowThreadProcessId(engine.Window(), nullptr);
    const auto capture = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return ::GetGUIThreadInfo(thread, &info) ? info.hwndCapture : nullptr;
    };
    PressLeftButton(true);
    // The press arms the drag, which holds the mouse; then the window follows the pointer in steps, as
    // a hand moves it.
    const bool started = WaitUntil([&] { return capture() == engine.Window(); }, 10s);
    for (int step = 1; step <= 4; ++step) MovePointerTo(press.x + kDx * step / 4, press.y + kDy * step / 4);
    const auto arrived = [&] {
        RECT now{};
        ::GetWindowRect(engine.Window(), &now);
        return now.left == start.left + kDx && now.top == start.top + kDy;
    };
    // A move may come between two steps of the drag; a hand keeps moving.
    const bool moved = WaitUntil(
        [&] {
            if (arrived()) return true;
            MovePointerTo(press.x + kDx - 1, press.y + kDy);
            MovePointerTo(press.x + kDx, press.y + kDy);
            return false;
        },
        10s, 100ms);
    PressLeftButton(false);
    EXPECT_TRUE(started) << "no drag began";
    // The drag ends with the release, which lets the mouse go, before the window is closed.
    EXPECT_TRUE(WaitUntil([&] { return capture() == nullptr; }, 10s));
    RECT end{};
    ::GetWindowRect(engine.Window(), &end);
    EXPECT_TRUE(moved) << "the window stayed at " << end.left << ", " << end.top << " from " << start.left
                       << ", " << start.top;
    EXPECT_EQ(end.right - end.left, start.right - start.left);
    EXPECT_EQ(engine.Close(), 0u);
}

} // namespace
} // namespace vt::e2e
