#pragma once

#include "commands/command_state.h"
#include "commands/notify/notifier.h"
#include "player/movement/movement_desktop.h"
#include "player/movement/movement_state.h"

#include <cstdint>

namespace vt {

// Everything one movement step works with.
struct MovementContext {
    // The mode, its parameters, the bouncing steps and the pause switch.
    CommandState& commands;
    MovementState& state;
    MovementDesktop& desktop;
    MovementRandom& random;
    // Tells the movie of each move (the move notification variables and key).
    Notifier& notifier;
};

// One step of the current movement mode, run at every tick of the window timer: none, random,
// walking on other windows, bouncing in the work area, following the mouse pointer, or gliding on
// after a throw. Nothing while a drag moves the window or the movie has paused the modes. Every move
// is told to the movie before the window moves (horizontal and vertical variables, key-down) and
// after it (key-up).
void MovementStep(const MovementContext& context);

// The desktop the walking mode falls through, recorded once at start.
void RecordDesktopBounds(MovementState& state, const Rect& desktop);

// A tick of a mouse drag moved the window by (dx, dy).
void RecordDragStep(MovementState& state, std::int32_t dx, std::int32_t dy);

// The mouse drag ended: in the throwing mode the window goes on with the last tick's displacement
// as its velocity. The drag steps are used up.
void EndDrag(MovementState& state, const CommandState& commands);

// The pixels per tick a window following the mouse pointer divides its distance by, for the speed
// parameter: 32 - Trunc(sqrt(v^3)), which is 32 for 0 down to 1 for 10. Parameters outside 0 .. 10
// count as the nearest of them, so the window always follows the pointer and never runs from it.
std::int32_t FollowMouseDivisor(std::int32_t parameter);

} // namespace vt
