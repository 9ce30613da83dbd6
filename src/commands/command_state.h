#pragma once

#include "commands/custom_menu_items.h"

#include <cstdint>
#include <string>

namespace vt {

class EngineSettings;

// The main window's fields that commands set and other parts of the engine read; their texts are the
// movie's, in UTF-16. This is the one
// copy of them for the whole run: the settings record gives the start values of those it also
// carries (LoadCommandStateFromSettings) and is not written again, so every reader asks here.
struct CommandState {
    // Movement modes.
    enum : std::int32_t { MoveNone, MoveRandom, MoveOnTop, MoveBouncing, MoveFollowMouse, MoveThrowing };
    std::int32_t MovementMode = MoveNone;
    std::int32_t OnTopValue = 0;
    std::int32_t BounceValue = 0;
    std::int32_t FollowMouseValue = 0;
    std::int32_t BounceStepX = 0;
    std::int32_t BounceStepY = 0;
    bool PredefinedMovementDisabled = false;
    bool ClickToMove = false;
    std::int32_t MoveTargetX = 0;
    std::int32_t MoveTargetY = 0;

    // Full screen: -1 is the custom mode taking its size and depth from the three fields.
    bool AlwaysFullScreen = false;
    std::int32_t FullScreenMode = 0;
    std::int32_t FullScreenWidth = 0;
    std::int32_t FullScreenHeight = 0;
    std::int32_t FullScreenDepth = 0;

    // Player behaviour and its saved copies.
    std::int32_t AlwaysAtBottom = 0;
    bool SavedStayOnTop = false;
    std::int32_t SavedAlwaysAtBottom = 0;
    bool BehaviourSaved = false;

    std::u16string BoundsFunctionTarget;
    std::u16string BoundsFunctionName;
    std::u16string BoundsFunctionArgument;

    bool Joystick1Disabled = false;
    bool Joystick2Disabled = false;

    // Notifications the movie subscribed to.
    std::u16string DragNotificationVar;
    std::int32_t DragNotificationKey = 0;
    std::u16string WidthNotificationVar;
    std::u16string HeightNotificationVar;
    std::int32_t ResizeNotificationKey = 0;
    std::u16string DockNotificationVar;
    std::int32_t DockNotificationKey = 0;
    std::u16string MoveNotificationHorizontalVar;
    std::u16string MoveNotificationVerticalVar;
    std::int32_t MoveNotificationKey = 0;
    std::int32_t MenuNotificationKey = 0;
    std::u16string MenuNotificationVar;

    CustomMenuItems CustomItems;
};

// The start values the settings record gives: the drag switch, the always-full-screen mode, the
// movement mode and its values (a bouncing start also sets both bouncing steps), the at-bottom flag
// and the full-screen mode.
void LoadCommandStateFromSettings(const EngineSettings& settings, CommandState& state);

} // namespace vt
