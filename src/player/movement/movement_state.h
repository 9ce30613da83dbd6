#pragma once

#include "base/geometry.h"
#include "player/movement/movement_desktop.h"

#include <cstdint>

namespace vt {

// The movement modes' own state. The mode, its parameters, the bouncing steps and the pause switch
// belong to the commands (CommandState), which change them.
struct MovementState {
    // Walking on windows: 0 start, 1 falling, 2 walking.
    enum : std::int32_t { WalkStart, WalkFalling, WalkWalking };
    std::int32_t WalkPhase = WalkStart;
    // The window last stood on or fallen past.
    WindowId GroundWindow = 0;
    // Copy of the bounciness for the current fall, and the fastest step of the fall.
    std::int32_t Bounciness = 0;
    std::int32_t MaxFallSpeed = 0;

    // Throwing: pixels per tick.
    double ThrowVelocityX = 0.0;
    double ThrowVelocityY = 0.0;

    // A mouse drag of the window: the window's displacement in the drag's last tick, whether a drag
    // is under way and whether it has started moving the window.
    std::int32_t DragStepX = 0;
    std::int32_t DragStepY = 0;
    bool DragActive = false;
    bool DragMoving = false;

    // The desktop (all monitors) as recorded at start; falling windows leave it at the bottom and
    // come back from above.
    Rect Desktop;
};

} // namespace vt
