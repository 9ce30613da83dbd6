/*
 * Copies the start values held by the settings record into the command state; fields not assigned
 * here keep what they held.
 */
#include "commands/command_state.h"

#include "config/engine_settings.h"

namespace vt {

void LoadCommandStateFromSettings(const EngineSettings& settings, CommandState& state) {
    // Only the number 1 turns these two switches on; any other value reads as off.
    state.ClickToMove = settings.ClickToMove() == 1;
    state.AlwaysFullScreen = settings.AlwaysFullScreen() == 1;
    state.MovementMode = settings.MovementMode();
    state.OnTopValue = settings.OnTopValue();
    state.BounceValue = settings.BounceValue();
    state.FollowMouseValue = settings.FollowMouseValue();
    state.AlwaysAtBottom = settings.AlwaysAtBottom();
    state.FullScreenMode = settings.FullScreenMode();
    if (state.MovementMode == CommandState::MoveBouncing) {
        state.BounceStepX = state.BounceValue;
        state.BounceStepY = state.BounceValue;
    }
}

} // namespace vt
