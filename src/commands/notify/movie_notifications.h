#pragma once

#include "base/geometry.h"
#include "commands/command_state.h"
#include "config/engine_settings.h"
#include "player/player_control.h"

#include <windows.h>

namespace vt {

// What the engine tells the movie on its own: the size, drag, dock and move notifications the movie
// subscribed to (their variables and keys are in the commands' state), the start notifications, and
// the joysticks, polled and turned into keys. Handed the window, the settings, the commands' state
// and the player.
class MovieNotifications {
public:
    MovieNotifications(HWND window, const EngineSettings& settings, CommandState& commands,
                       const PlayerSlot& player);
    MovieNotifications(const MovieNotifications&) = delete;
    MovieNotifications& operator=(const MovieNotifications&) = delete;

    // The joysticks' switches as the settings start them, before the window shows.
    void ResetJoystickSwitches();
    // The joysticks' buttons and axes mapped to keys, at show time.
    void MapJoystick();
    // The notifications of the start, once the window shows.
    void SendStartNotifications();
    // The player's new size in twips: the width and height notifications.
    void NotifyMovieOfSize(Size twips);

private:
    HWND window_;
    const EngineSettings& settings_;
    CommandState& commands_;
    const PlayerSlot& player_;
};

} // namespace vt
