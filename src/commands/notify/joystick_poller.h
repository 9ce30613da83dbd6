#pragma once

#include "commands/notify/joystick_reading.h"

#include <array>
#include <optional>

namespace vt {

// Reads one joystick per polling tick and turns the reading into a sample for the handler.
//
// In the keys mode the two joysticks take turns, one per tick, unless one of them is switched off,
// which leaves the other polled at every tick; the other modes read joystick 0 only, and nothing
// while it is switched off.
//
// A joystick that has never been moved may report its uncalibrated extremes at rest: until it
// becomes live, a reading whose X and Y are both near the centre (within 5400) or near an end (32000
// or more away) counts as centred; the first reading with X or Y in between makes it live.
//
// Axes are normalised to -1 .. 1 with a dead zone around the centre. A sample whose axes all lie
// within 0.01 of the values kept from before reports those values and "not changed"; otherwise the
// new values are kept and reported as changed.
class JoystickPoller {
public:
    // One tick. Nothing when the mode is off, both joysticks are switched off, the mode's joystick is
    // switched off or the driver fails.
    std::optional<JoystickSample> Poll(JoystickMode mode, bool joystick1Disabled, bool joystick2Disabled,
                                       JoystickSource& source);

    // The joystick of the last poll (0 or 1).
    unsigned Index() const { return index_; }

private:
    struct Kept {
        bool live = false;
        JoystickAxes axes{};
    };

    unsigned index_ = 0;
    unsigned alternate_ = 0;
    std::array<Kept, 2> kept_{};
};

// A raw axis value (0..65535) as -1 .. 1: 0 from 29368 to 36168, linear on either side.
double NormaliseJoystickAxis(std::uint32_t raw);

} // namespace vt
