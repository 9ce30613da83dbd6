#pragma once

#include "commands/notify/joystick_reading.h"

namespace vt {

// Joysticks 1 and 2 of the system's multimedia joystick driver (joyGetPosEx).
class WinmmJoystickSource : public JoystickSource {
public:
    std::optional<JoystickReading> Read(unsigned index) override;
};

} // namespace vt
