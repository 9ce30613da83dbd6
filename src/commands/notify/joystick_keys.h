#pragma once

#include "config/engine_settings.h"

#include <array>
#include <cstdint>

namespace vt {

// The keys one joystick presses in the keys mode.
struct JoystickKeyMap {
    std::array<std::int32_t, 12> buttons{};
    // Negative and positive direction of X, Y, Z and R.
    std::array<std::int32_t, 4> negative{};
    std::array<std::int32_t, 4> positive{};
    // The point-of-view hat.
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t up = 0;
    std::int32_t down = 0;
};

// The key maps of joysticks 1 and 2 from the settings' key characters. A character's code is the
// key (as the key commands take a single character); a character of 0 leaves that key its default.
//
// Where the characters are, in the order of the record's four key ranges:
//   range 0 (8 bytes)   joystick 1: X-, X+, Y-, Y+, Z-, Z+, R-, R+
//   range 1 (8 bytes)   joystick 2: the same
//   range 2 (28 bytes)  joystick 1 buttons 1-12, joystick 2 buttons 1-12, joystick 1 hat left,
//                       right, up, down
//   range 3 (4 bytes)   joystick 2 hat left, right, up, down
// Defaults: joystick 1 steers with the arrow keys (X, Y and the hat), Page Up/Down (Z) and
// Home/End (R), its buttons are 1-9, 0, Space and Enter; joystick 2 steers with A/D, W/S (X, Y), Q/E
// (Z), Z/C (R) and J/L, I/K (hat), its buttons are F1-F12.
std::array<JoystickKeyMap, 2> JoystickKeyMaps(const EngineSettings& settings);

} // namespace vt
