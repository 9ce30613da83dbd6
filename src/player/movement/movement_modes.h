#pragma once

#include "base/geometry.h"
#include "commands/command_state.h"
#include "player/player_control.h"

#include <windows.h>

namespace vt {

// The window moving about the desktop by itself: at random, on top of other windows, bouncing,
// following the mouse, thrown. The mode and its values are in the commands' state; the move
// notifications go to the movie through the player. Handed the window, the commands' state and the
// player.
class MovementModes {
public:
    MovementModes(HWND window, CommandState& commands, const PlayerSlot& player);
    MovementModes(const MovementModes&) = delete;
    MovementModes& operator=(const MovementModes&) = delete;

    // The desktop the modes keep within, at start.
    void RecordDesktopBounds();
    // One step of the current mode, on every tick of the window timer.
    void MovementStep();

private:
    HWND window_;
    CommandState& commands_;
    const PlayerSlot& player_;
    Rect desktop_;
};

} // namespace vt
