/*
 * Advances the window by one tick in the current movement mode and hands drag results over to the
 * throwing mode. MovementStep picks the mode. The random, bouncing, pointer and throw steps each
 * read the window's rectangle, work out a new place and pass it to MoveTo, while walking on
 * windows is left to WalkOnWindows. Steps and velocities live in the shared command and movement
 * state, so a turn at an edge lasts into later ticks. During a drag RecordDragStep holds the modes
 * off, and EndDrag releases them after turning the last drag step into a throw velocity.
 */
#include "player/movement/movement_step.h"

#include "base/rounding.h"
#include "base/saturate.h"
#include "player/movement/window_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vt {
namespace {

constexpr std::int32_t kRandomSkip = 3;   // Below(9) under this: no move this tick
constexpr std::int32_t kRandomReach = 12; // random moves go up to this far either way
// Share of the velocity a throw keeps per tick: 10 becomes 9.7, then 9.409.
constexpr double kThrowFriction = 0.97;
constexpr double kThrowStop = 0.000001;

// Takes an absolute place but reports the displacement from `bounds`, so `bounds` must be the
// rectangle read before the move. The differences are taken in 64 bits because two far-apart
// 32-bit coordinates can overflow.
void MoveTo(const MovementContext& c, const Rect& bounds, std::int32_t x, std::int32_t y) {
    c.notifier.Move(SaturateInt32(static_cast<std::int64_t>(x) - bounds.left),
                    SaturateInt32(static_cast<std::int64_t>(y) - bounds.top), [&] {
                        c.desktop.MoveWindow({x, y});
                    });
}

// Keeps [v, v + size) inside [low, high); the high edge wins when the window is larger.
std::int64_t KeepInside(std::int64_t v, std::int64_t size, std::int64_t low, std::int64_t high) {
    // The low edge is applied first so that the high edge has the last word: in 0 .. 100 a size of
    // 120 at 10 ends at -20.
    if (v < low) v = low;
    if (v + size > high) v = high - size;
    return v;
}

void RandomStep(const MovementContext& c, const Rect& work) {
    if (c.random.Below(9) < kRandomSkip) return;
    const Rect bounds = c.desktop.WindowBounds();
    // Below(25) less 12 gives an offset from -12 to 12, with staying put as likely as any other
    // value.
    const std::int64_t x =
        static_cast<std::int64_t>(bounds.left) + c.random.Below(2 * kRandomReach + 1) - kRandomReach;
    const std::int64_t y =
        static_cast<std::int64_t>(bounds.top) + c.random.Below(2 * kRandomReach + 1) - kRandomReach;
    MoveTo(c, bounds, SaturateInt32(KeepInside(x, bounds.Width(), work.left, work.right)),
           SaturateInt32(KeepInside(y, bounds.Height(), work.top, work.bottom)));
}

// One axis of bouncing: the new place, and the step turned round at the edge it ran into.
std::int64_t Bounce(std::int64_t place, std::int32_t& step, std::int64_t size, std::int64_t low,
                    std::int64_t high) {
    // `step` is the caller's stored value, so turning it here sets the direction of the next tick.
    // With size 100 and high 1000, place 897 and step 5 give 902, which is cut to 900, and the
    // step becomes -5.
    std::int64_t v = place + step;
    if (step <= 0 && v < low) {
        v = low;
        // Negated in 64 bits because the lowest 32-bit value has no positive counterpart.
        step = SaturateInt32(-static_cast<std::int64_t>(step));
    }
    // Tested after the low edge, with the step perhaps just turned: a window larger than the area
    // is turned twice and rests against the high edge.
    if (step > 0 && v + size > high) {
        v = high - size;
        step = -step;
    }
    return v;
}

void BouncingStep(const MovementContext& c, const Rect& work) {
    const Rect bounds = c.desktop.WindowBounds();
    const std::int64_t x = Bounce(bounds.left, c.commands.BounceStepX, bounds.Width(), work.left, work.right);
    const std::int64_t y = Bounce(bounds.top, c.commands.BounceStepY, bounds.Height(), work.top, work.bottom);
    MoveTo(c, bounds, SaturateInt32(x), SaturateInt32(y));
}

// One axis of following the pointer: a share of the distance when it is far, else a pixel, or
// nothing now and then while only the other axis is far.
std::int32_t Follow(std::int32_t distance, std::int32_t other, std::int32_t divisor, MovementRandom& random) {
    if (distance == 0) return 0;
    // With divisor 32 a distance of 100 moves 3 pixels. Below the divisor the quotient would be 0
    // and the window would stall short of the pointer, hence the single pixels further down.
    if (std::abs(distance) >= divisor) return distance / divisor;
    if (std::abs(other) >= divisor && random.Below(2) == 0) return 0;
    return distance > 0 ? 1 : -1;
}

void FollowMouseStep(const MovementContext& c) {
    const Rect bounds = c.desktop.WindowBounds();
    const Point cursor = c.desktop.CursorPos();
    // At least 1, so Follow can divide by it.
    const std::int32_t divisor = FollowMouseDivisor(c.commands.FollowMouseValue);
    std::int32_t dx = SaturateInt32(static_cast<std::int64_t>(cursor.x) - (bounds.left + bounds.Width() / 2));
    std::int32_t dy = SaturateInt32(static_cast<std::int64_t>(cursor.y) - (bounds.top + bounds.Height() / 2));
    dx = Follow(dx, dy, divisor, c.random);
    dy = Follow(dy, dx, divisor, c.random);
    // No displacement, so the movie isn't told of a move either.
    if (dx == 0 && dy == 0) return;
    MoveTo(c, bounds, SaturateInt32(static_cast<std::int64_t>(bounds.left) + dx),
           SaturateInt32(static_cast<std::int64_t>(bounds.top) + dy));
}

// One axis of a throw: the new place, the velocity turned round at the edge it ran into.
std::int64_t Glide(std::int64_t place, double& velocity, std::int64_t size, std::int64_t low,
                   std::int64_t high) {
    // Only the place is rounded. The velocity keeps its fraction, so 0.4 moves nothing this tick
    // but still decays as usual.
    std::int64_t v = place + RoundHalfEven(velocity);
    if (velocity > 0 && v + size > high) {
        v = high - size;
        velocity = -velocity;
    }
    // Comes second, so a window larger than the area ends at the low edge, unlike in Bounce.
    if (velocity < 0 && v < low) {
        v = low;
        velocity = -velocity;
    }
    return v;
}

void Slow(double& velocity) {
    velocity *= kThrowFriction;
    // Multiplying alone would leave ever smaller remainders; the cut-off brings the velocity to
    // exactly zero.
    if (std::fabs(velocity) < kThrowStop) velocity = 0.0;
}

void ThrowingStep(const MovementContext& c, const Rect& work) {
    const Rect bounds = c.desktop.WindowBounds();
    MovementState& s = c.state;
    const std::int32_t x =
        SaturateInt32(Glide(bounds.left, s.ThrowVelocityX, bounds.Width(), work.left, work.right));
    const std::int32_t y =
        SaturateInt32(Glide(bounds.top, s.ThrowVelocityY, bounds.Height(), work.top, work.bottom));
    // A window at rest stays in this mode, so unchanged places are filtered out to keep the movie
    // from being notified at every tick.
    if (x != bounds.left || y != bounds.top) MoveTo(c, bounds, x, y);
    Slow(s.ThrowVelocityX);
    Slow(s.ThrowVelocityY);
}

} // namespace

std::int32_t FollowMouseDivisor(std::int32_t parameter) {
    // Clamping comes before the cube: 10 gives 32 - 31 = 1, and 5 gives 32 - 11 = 21. A larger
    // parameter would bring the divisor to zero or below.
    const std::int32_t v = std::clamp(parameter, 0, 10);
    return 32 - static_cast<std::int32_t>(std::trunc(std::sqrt(static_cast<double>(v * v * v))));
}

void MovementStep(const MovementContext& c) {
    if (c.state.DragMoving || c.commands.PredefinedMovementDisabled) return;
    switch (c.commands.MovementMode) {
    case CommandState::MoveRandom:
        RandomStep(c, c.desktop.WorkArea());
        break;
    case CommandState::MoveOnTop:
        WalkOnWindows(c.state, c.commands, c.desktop, c.random, c.notifier);
        break;
    case CommandState::MoveBouncing:
        BouncingStep(c, c.desktop.WorkArea());
        break;
    case CommandState::MoveFollowMouse:
        FollowMouseStep(c);
        break;
    case CommandState::MoveThrowing:
        ThrowingStep(c, c.desktop.WorkArea());
        break;
    default:
        break;
    }
}

// WalkOnWindows takes its search depth, its lower limit and the place of re-entry from this
// rectangle.
void RecordDesktopBounds(MovementState& state, const Rect& desktop) {
    state.Desktop = desktop;
}

// Overwrites the previous step instead of adding to it, so EndDrag sees just the latest one.
void RecordDragStep(MovementState& state, std::int32_t dx, std::int32_t dy) {
    state.DragMoving = true;
    state.DragStepX = dx;
    state.DragStepY = dy;
}

void EndDrag(MovementState& state, const CommandState& commands) {
    // The velocities must be taken before the steps are cleared below. If the steps are still
    // zero, a running glide stops here.
    if (commands.MovementMode == CommandState::MoveThrowing) {
        state.ThrowVelocityX = state.DragStepX;
        state.ThrowVelocityY = state.DragStepY;
    }
    state.DragStepX = 0;
    state.DragStepY = 0;
    state.DragActive = false;
    state.DragMoving = false;
}

} // namespace vt
