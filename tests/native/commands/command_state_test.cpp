/*
 * Checks how LoadCommandStateFromSettings turns named integer settings into CommandState fields.
 * Each test fills an EngineSettings by name, loads it and compares the resulting fields.
 */
#include "commands/command_state.h"
#include "config/engine_settings.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(CommandState, StartsFromTheSettingsRecord) {
    EngineSettings settings;
    settings.SetByName("ClickToMove", 1);
    settings.SetByName("AlwaysFullScreen", 1);
    settings.SetByName("MovementMode", CommandState::MoveOnTop);
    settings.SetByName("OnTopValue", 6);
    settings.SetByName("BounceValue", 9);
    settings.SetByName("FollowMouseValue", 3);
    settings.SetByName("AlwaysAtBottom", 1);
    settings.SetByName("FullScreenMode", 5);
    CommandState state;
    LoadCommandStateFromSettings(settings, state);
    EXPECT_TRUE(state.ClickToMove);
    EXPECT_TRUE(state.AlwaysFullScreen);
    EXPECT_EQ(state.MovementMode, CommandState::MoveOnTop);
    EXPECT_EQ(state.OnTopValue, 6);
    EXPECT_EQ(state.BounceValue, 9);
    EXPECT_EQ(state.FollowMouseValue, 3);
    EXPECT_EQ(state.AlwaysAtBottom, 1);
    EXPECT_EQ(state.FullScreenMode, 5);
    // Only a bouncing start sets the steps.
    EXPECT_EQ(state.BounceStepX, 0);
    EXPECT_EQ(state.BounceStepY, 0);
}

TEST(CommandState, ABouncingStartSetsBothSteps) {
    EngineSettings settings;
    // No step setting is written here: both steps come from BounceValue, so 4 gives 4 on each
    // axis. In the test above, BounceValue 9 leaves them at 0 because the mode is MoveOnTop.
    settings.SetByName("MovementMode", CommandState::MoveBouncing);
    settings.SetByName("BounceValue", 4);
    CommandState state;
    LoadCommandStateFromSettings(settings, state);
    EXPECT_EQ(state.BounceStepX, 4);
    EXPECT_EQ(state.BounceStepY, 4);
    // A value other than 1 is no switch.
    settings.SetByName("ClickToMove", 2);
    // The second load goes into the same state, so a load must overwrite ClickToMove from the
    // record rather than depend on a fresh object.
    LoadCommandStateFromSettings(settings, state);
    EXPECT_FALSE(state.ClickToMove);
}

} // namespace
} // namespace vt
