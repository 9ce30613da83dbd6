#pragma once

#include "base/geometry.h"
#include "commands/command_state.h"
#include "commands/notify/engine_keys_win.h"
#include "commands/notify/notifier.h"
#include "commands/notify/player_variables_win.h"
#include "player/movement/movement_desktop_win.h"
#include "player/movement/movement_random.h"
#include "player/movement/movement_state.h"
#include "player/player_control.h"

#include <cstdint>
#include <windows.h>

namespace vt {

// The window moving about the desktop by itself: at random, on top of other windows, bouncing,
// following the mouse, thrown. The mode and its values are in the commands' state; the move
// notifications go to the movie through the player, their key as the engine's own. Handed the
// window, the commands' state and the player.
class MovementModes {
public:
    MovementModes(HWND window, CommandState& commands, const PlayerSlot& player);
    MovementModes(const MovementModes&) = delete;
    MovementModes& operator=(const MovementModes&) = delete;

    // The desktop the walking mode falls through, at start.
    void RecordDesktopBounds();
    // One step of the current mode, on every tick of the window timer.
    void MovementStep();

    // A mouse drag of the window: each tick that moved it, and its end (the throw of the throwing
    // mode). The modes rest while the drag moves the window.
    void DragStep(std::int32_t dx, std::int32_t dy);
    void DragEnded();

    const MovementState& State() const { return state_; }

private:
    CommandState& commands_;
    PlayerSlotVariables variables_;
    WindowEngineKeys keys_;
    Notifier notifier_;
    WindowMovementDesktop desktop_;
    SeededMovementRandom random_;
    MovementState state_;
};

} // namespace vt
