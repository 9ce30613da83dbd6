#pragma once

#include "commands/command_state.h"
#include "commands/notify/dialog_centring.h"
#include "commands/notify/joystick_handler.h"
#include "commands/notify/joystick_keys.h"
#include "commands/notify/joystick_poller.h"

#include <array>
#include <cstddef>
#include <optional>

namespace vt {

// The main window as a tick of the polling timer sees it.
class PollingWindow {
public:
    virtual ~PollingWindow() = default;
    // The window is being destroyed: the tick does nothing.
    virtual bool Destroying() = 0;
    // A caption-bar control recorded as under the mouse gets its leave routine once no control of
    // the window is under the cursor any more.
    virtual void EndHoverWhenLeft() = 0;
    // The application's windows, counted to notice new message dialogs.
    virtual std::size_t CountWindows() = 0;
    // Message dialogs not centred yet are centred on the screen rectangle.
    virtual void CentreNewDialogs() = 0;
};

// What the polling timer does at each tick, in this order: ends the caption controls' hover, centres
// new message dialogs (every second tick, when the window count changed) and polls the joystick, once
// it is mapped with a mode that is on and not both joysticks are switched off.
class PollingDuties {
public:
    // At show time: the joystick handler is set up for a mode above 0 and taken away otherwise.
    void MapJoystick(JoystickMode mode, const std::array<JoystickKeyMap, 2>& keys);
    bool JoystickMapped() const { return handler_.has_value(); }

    // One tick; the joystick switches are the commands'.
    void Tick(PollingWindow& window, const CommandState& commands, JoystickSource& joysticks,
              JoystickOutput& output);

private:
    JoystickMode mode_ = JoystickMode::Off;
    std::optional<JoystickHandler> handler_;
    JoystickPoller poller_;
    DialogCheckSchedule dialogs_;
};

} // namespace vt
