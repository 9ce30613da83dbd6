/*
 * Builds one joystick reading from bare axis values, so a test can queue readings without filling
 * the structure by hand.
 */
#include "tests/native/notify/recorded_joysticks.h"

namespace vt::testing {

JoystickReading At(std::uint32_t x, std::uint32_t y, std::uint32_t buttons, std::uint32_t pov,
                   std::uint32_t z, std::uint32_t r) {
    JoystickReading reading;
    reading.x = x;
    reading.y = y;
    reading.z = z;
    reading.r = r;
    reading.buttons = buttons;
    reading.pov = pov;
    return reading;
}

} // namespace vt::testing
