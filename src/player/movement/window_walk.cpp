/*
 * Lets the window fall, bounce and walk on the top edges of other windows, one tick per call.
 * WalkOnWindows is a small state machine over WalkPhase: start leads to falling, a landing leads
 * to a rebound or to walking, and losing the ground leads back to falling. BounceStepY is the
 * vertical speed, negative while rising, and GroundWindow is the window being walked on or the one
 * just left. SurfaceBelow limits a fall to the next edge, and WindowAtPoint with OnTopEdge decides
 * whether the feet stand on one.
 */
#include "player/movement/window_walk.h"

#include "base/saturate.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace vt {
namespace {

// The z-order is finite, but windows come and go while it is walked.
constexpr int kMaxWindowsWalked = 100000;
// One below the 32-bit maximum, because the rebound is negated and then lowered by 1: the extreme
// result is -2147483647.
constexpr std::int64_t kMaxRebound = 0x7FFFFFFE;

} // namespace

WindowId WindowAtPoint(MovementDesktop& desktop, Point p) {
    WindowId window = desktop.WindowFromPoint(p);
    for (int walked = 0; window != 0 && walked < kMaxWindowsWalked; ++walked) {
        // The rectangle is tested on the window found, but its top-level window is returned, so
        // results can be compared with GroundWindow.
        if (desktop.IsVisible(window) && !desktop.IsMenu(window) && desktop.Bounds(window).Contains(p))
            return desktop.TopLevel(window);
        window = desktop.NextBelow(window);
    }
    return 0;
}

bool OnTopEdge(MovementDesktop& desktop, Point p, WindowId window, std::int32_t tolerance) {
    if (window == 0) return false;
    // For a top of 100 and a tolerance of 1, y 100 and 101 count, while 99 and 102 don't.
    const std::int64_t into = static_cast<std::int64_t>(p.y) - desktop.Bounds(window).top;
    return into >= 0 && into <= tolerance;
}

Point SurfaceBelow(MovementDesktop& desktop, Point p, WindowId excluded, std::int32_t steps) {
    // Going down a pixel at a time, the search can only stop where some window's top edge is: the
    // window found there must begin there. So only those places are looked at, nearest first, which
    // asks the system about a handful of points rather than a screen's height of them.
    const std::int32_t last = SaturateInt32(static_cast<std::int64_t>(p.y) + std::max(0, steps));
    std::vector<std::int32_t> tops;
    for (const WindowId window : desktop.TopLevelWindows()) {
        const std::int32_t top = desktop.Bounds(window).top;
        if (top > p.y && top <= last) tops.push_back(top);
    }
    std::sort(tops.begin(), tops.end());
    // Unique drops only neighbouring duplicates, so it relies on the sort. Windows sharing a top
    // would otherwise cost a repeated lookup of the same point.
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    for (const std::int32_t top : tops) {
        const WindowId window = WindowAtPoint(desktop, {p.x, top});
        // An edge covered by another window, or not reaching p.x, fails here: the lookup then
        // finds a window with a different top, or none.
        if (window != 0 && window != excluded && desktop.Bounds(window).top == top) return {p.x, top};
    }
    return {p.x, last};
}

void WalkOnWindows(MovementState& state, CommandState& commands, MovementDesktop& desktop,
                   MovementRandom& random, Notifier& notifier) {
    const Rect bounds = desktop.WindowBounds();
    const std::int32_t width = bounds.Width();
    const std::int32_t height = bounds.Height();
    Point feet{bounds.left + width / 2, bounds.top + height};

    if (state.WalkPhase == MovementState::WalkWalking) {
        const WindowId under = WindowAtPoint(desktop, feet);
        // Both tests are needed: the ground window may have been moved under the feet, or another
        // window may have come in front of it.
        if (under == state.GroundWindow && OnTopEdge(desktop, feet, under, 1)) {
            const std::int32_t x =
                SaturateInt32(static_cast<std::int64_t>(bounds.left) + commands.BounceStepX);
            notifier.Move(x - bounds.left, 0, [&] { desktop.MoveWindow({x, bounds.top}); });
        } else {
            // This tick only changes phase; the first pixel of the fall comes with the next one.
            // Whatever is at the feet now is recorded as the window being left, so it can't count
            // as a landing.
            state.MaxFallSpeed = 0;
            state.WalkPhase = MovementState::WalkFalling;
            commands.BounceStepY = 1;
            state.GroundWindow = under;
        }
        return;
    }

    const Rect& screen = state.Desktop;
    const WindowId under = WindowAtPoint(desktop, feet);
    const Point surface = SurfaceBelow(desktop, feet, under, std::max(0, screen.Height()));
    const std::int32_t drop = surface.y - feet.y;
    // Speed grows by 1 but is cut to the remaining drop, so the feet meet the edge exactly: speed
    // 5 with 40 to go becomes 6, with 3 to go it becomes 3. While rising, the same increment slows
    // the window, -4 becoming -3.
    if (drop > commands.BounceStepY)
        ++commands.BounceStepY;
    else
        commands.BounceStepY = drop;
    if (state.WalkPhase == MovementState::WalkStart) {
        state.Bounciness = commands.OnTopValue;
        state.MaxFallSpeed = 0;
        state.WalkPhase = MovementState::WalkFalling;
        state.GroundWindow = under;
    }
    state.MaxFallSpeed = std::max(state.MaxFallSpeed, commands.BounceStepY);

    std::int32_t x = bounds.left;
    std::int32_t y = SaturateInt32(static_cast<std::int64_t>(bounds.top) + commands.BounceStepY);
    // The window's top has passed the bottom of the desktop. Going back to the start phase makes
    // the next tick reload the bounciness and the window being left.
    if (y > screen.bottom) {
        state.WalkPhase = MovementState::WalkStart;
        commands.BounceStepY = 1;
        y = SaturateInt32(static_cast<std::int64_t>(screen.top) - height);
        x = SaturateInt32(static_cast<std::int64_t>(screen.left) + random.Below(screen.Width() - width));
    }
    notifier.Move(SaturateInt32(static_cast<std::int64_t>(x) - bounds.left),
                  SaturateInt32(static_cast<std::int64_t>(y) - bounds.top), [&] {
                      desktop.MoveWindow({x, y});
                  });

    feet.y = SaturateInt32(static_cast<std::int64_t>(y) + height);
    const WindowId landing = WindowAtPoint(desktop, feet);
    // No landing on the window just left, away from an edge, with the feet at y 10 or above, or
    // while still rising.
    if (landing == state.GroundWindow || !OnTopEdge(desktop, feet, landing, 1) || feet.y <= 10 ||
        commands.BounceStepY < 0)
        return;
    if (state.Bounciness > 0 && commands.BounceStepY > 0) {
        // The bounciness is the movie's number: keep the rebound within the 32-bit range.
        const std::int64_t rebound = static_cast<std::int64_t>(state.Bounciness) * state.MaxFallSpeed / 10;
        // Bounciness 5 after a peak speed of 20 gives 10, so the step becomes -11. A peak of 1
        // gives 0 and a step of -1, which the next tick raises to 0; that lands in the walking
        // branch and ends the bouncing. GroundWindow is left alone so that the same surface can be
        // hit again.
        commands.BounceStepY = -static_cast<std::int32_t>(std::min<std::int64_t>(rebound, kMaxRebound)) - 1;
        state.MaxFallSpeed = 0;
    } else {
        state.Bounciness = commands.OnTopValue;
        state.MaxFallSpeed = 0;
        state.WalkPhase = MovementState::WalkWalking;
        commands.BounceStepX = random.Below(2) == 0 ? -1 : 1;
        state.GroundWindow = landing;
    }
}

} // namespace vt
