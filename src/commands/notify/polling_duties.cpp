/*
 * Runs the main window's timed chores and passes joystick samples from the poller to a handler
 * that exists only while a mode above 0 is mapped.
 */
#include "commands/notify/polling_duties.h"

namespace vt {

void PollingDuties::MapJoystick(JoystickMode mode, const std::array<JoystickKeyMap, 2>& keys) {
    mode_ = mode;
    if (static_cast<std::int32_t>(mode) > 0)
        handler_.emplace(mode, keys);
    else
        handler_.reset();
}

void PollingDuties::Tick(PollingWindow& window, const CommandState& commands, JoystickSource& joysticks,
                         JoystickOutput& output) {
    if (window.Destroying()) return;
    window.EndHoverWhenLeft();
    // Counting is passed as a function, so the schedule decides when the windows are enumerated.
    if (dialogs_.Tick([&] { return window.CountWindows(); })) window.CentreNewDialogs();
    if (!handler_) return;
    if (const std::optional<JoystickSample> sample =
            poller_.Poll(mode_, commands.Joystick1Disabled, commands.Joystick2Disabled, joysticks))
        handler_->Handle(*sample, output);
}

} // namespace vt
