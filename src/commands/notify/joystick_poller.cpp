/*
 * Reads one joystick per poll and scales its raw axes to -1 to 1 with a dead zone in the middle.
 * The keys mode takes the two joysticks in turn, while the other modes need joystick 1 enabled.
 * The axes last reported are kept per joystick and repeated until a reading differs enough.
 */
#include "commands/notify/joystick_poller.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vt {
namespace {

constexpr std::int64_t kCentre = 32768;
constexpr std::int64_t kNearCentre = 5400;
constexpr std::int64_t kNearEnd = 32000;

bool InBetween(std::uint32_t raw) {
    const std::int64_t away = std::llabs(static_cast<std::int64_t>(raw) - kCentre);
    // True for 769 to 27367 and 38169 to 64767, which is neither near the centre nor near an end.
    return away > kNearCentre && away < kNearEnd;
}

} // namespace

double NormaliseJoystickAxis(std::uint32_t raw) {
    const double v = static_cast<double>(raw);
    // 0 gives -1, 29368 to 36168 give 0, and 65535 gives 29367 / 29367 = 1.
    if (raw < 29368) return v / 29368.0 - 1.0;
    if (raw <= 36168) return 0.0;
    return (v - 36168.0) / 29367.0;
}

std::optional<JoystickSample> JoystickPoller::Poll(JoystickMode mode, bool joystick1Disabled,
                                                   bool joystick2Disabled, JoystickSource& source) {
    if (mode == JoystickMode::Off || static_cast<std::int32_t>(mode) < 0) return std::nullopt;
    if (joystick1Disabled && joystick2Disabled) return std::nullopt;
    if (mode == JoystickMode::Keys) {
        index_ = alternate_;
        alternate_ ^= 1u;
        if (joystick1Disabled)
            index_ = 1;
        else if (joystick2Disabled)
            index_ = 0;
    } else if (joystick1Disabled) {
        return std::nullopt;
    }

    std::optional<JoystickReading> reading = source.Read(index_);
    if (!reading) return std::nullopt;

    Kept& kept = kept_[index_];
    // Until X or Y has once been seen in between, both count as centred, so an axis stuck at an
    // end moves nothing. Buttons, hat, Z and R pass regardless.
    if (!kept.live) {
        if (InBetween(reading->x) || InBetween(reading->y)) {
            kept.live = true;
        } else {
            reading->x = static_cast<std::uint32_t>(kCentre);
            reading->y = static_cast<std::uint32_t>(kCentre);
        }
    }

    JoystickSample sample;
    sample.index = index_;
    sample.buttons = reading->buttons;
    sample.pov = reading->pov;
    const JoystickAxes axes{NormaliseJoystickAxis(reading->x), NormaliseJoystickAxis(reading->y),
                            NormaliseJoystickAxis(reading->z), NormaliseJoystickAxis(reading->r)};
    // The comparison is with the axes last reported, so slow drift adds up: steps of 0.004 are
    // reported at the third, 0.012.
    bool moved = false;
    for (std::size_t i = 0; i < axes.size(); ++i)
        if (std::fabs(axes[i] - kept.axes[i]) >= 0.01) moved = true;
    if (moved) kept.axes = axes;
    sample.axes = kept.axes;
    sample.changed = moved;
    return sample;
}

} // namespace vt
