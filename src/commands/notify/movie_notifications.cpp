#include "commands/notify/movie_notifications.h"

namespace vt {

MovieNotifications::MovieNotifications(HWND window, const EngineSettings& settings, CommandState& commands,
                                       const PlayerSlot& player)
    : window_(window), settings_(settings), commands_(commands), player_(player) {}

void MovieNotifications::ResetJoystickSwitches() {
    // Not built yet: the joysticks.
}

void MovieNotifications::MapJoystick() {
    // Not built yet: the joysticks.
}

void MovieNotifications::SendStartNotifications() {
    // Not built yet: the start notifications.
}

void MovieNotifications::NotifyMovieOfSize(Size) {
    // Not built yet: the width and height notifications.
}

} // namespace vt
