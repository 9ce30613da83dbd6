#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vt {

// One reading of a joystick as the driver gives it: axes 0..65535 with the centre at 32768, a bit
// per button (bit 0 is button 1), the point-of-view hat in hundredths of a degree clockwise from
// straight up, or 65535 when it is centred.
struct JoystickReading {
    std::uint32_t x = 32767;
    std::uint32_t y = 32767;
    std::uint32_t z = 0;
    std::uint32_t r = 0;
    std::uint32_t buttons = 0;
    std::uint32_t pov = 65535;
};

constexpr std::uint32_t kPovCentred = 65535;

// Where readings come from: joystick 0 or 1. Nothing when the driver reports an error (no such
// joystick, unplugged).
class JoystickSource {
public:
    virtual ~JoystickSource() = default;
    virtual std::optional<JoystickReading> Read(unsigned index) = 0;
};

// The four axes after normalisation, each -1 .. 1 (X, Y, Z, R).
using JoystickAxes = std::array<double, 4>;

// What one poll hands the joystick handler.
struct JoystickSample {
    unsigned index = 0; // the joystick read, 0 or 1
    std::uint32_t buttons = 0;
    JoystickAxes axes{};
    bool changed = false; // an axis moved by 0.01 or more since the last reading kept
    std::uint32_t pov = kPovCentred;
};

// The joystick modes of the settings.
enum class JoystickMode : std::int32_t {
    Off = 0,
    AbsoluteCursor = 1,
    RelativeCursor = 2,
    Keys = 3,
    Variables = 4
};

} // namespace vt
