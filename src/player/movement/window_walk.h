#pragma once

#include "base/geometry.h"
#include "commands/command_state.h"
#include "commands/notify/notifier.h"
#include "player/movement/movement_desktop.h"
#include "player/movement/movement_state.h"

#include <cstdint>

namespace vt {

// The top-level window a point is on: from the window the system finds there, down the z-order to
// the first visible window, not a menu, whose rectangle holds the point. 0 when there is none.
WindowId WindowAtPoint(MovementDesktop& desktop, Point p);

// The point lies on the top edge of `window`, at most `tolerance` pixels into it.
bool OnTopEdge(MovementDesktop& desktop, Point p, WindowId window, std::int32_t tolerance);

// The first point straight below p, at most `steps` pixels down, where the window at the point is
// not `excluded` and begins there with its top edge; p moved down by `steps` when there is none.
Point SurfaceBelow(MovementDesktop& desktop, Point p, WindowId excluded, std::int32_t steps);

// One step of walking on other windows: fall (speeding up by a pixel per tick, bouncing by the
// bounciness in tenths) until the feet, the middle of the window's bottom edge, land on a window's
// top edge, then walk along it a pixel per tick and fall again off its end. A window that falls out
// of the bottom of the desktop comes back in from above at a random place.
void WalkOnWindows(MovementState& state, CommandState& commands, MovementDesktop& desktop,
                   MovementRandom& random, Notifier& notifier);

} // namespace vt
