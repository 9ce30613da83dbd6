/*
 * Turns each joystick sample into effects on the output, according to the mode. Handle passes on
 * button changes first, then cursor moves, then either keys or movie variables. What each of the
 * two joysticks holds down is remembered in its own Held record, and key-up messages come from
 * comparing the new sample with that record. Samples must therefore keep going to the same handler
 * object, since a fresh one would not know which keys are still down.
 */
#include "commands/notify/joystick_handler.h"

#include "base/rounding.h"
#include "commands/notify/general_number.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace vt {
namespace {

// The comparisons with this are strict, so exactly 0.2 still counts as centred.
constexpr double kAxisThreshold = 0.2;
constexpr double kRelativeSpeed = 50.0;

// The hat's direction as (horizontal, vertical) parts, -1 left or up, +1 right or down.
std::pair<int, int> HatParts(std::uint32_t angle) {
    // Angles are hundredths of a degree, clockwise from up; values from 36000 on mean no
    // direction.
    if (angle >= 36000) return {0, 0};
    // Adding half a sector picks the nearest of eight directions 45 degrees apart: 4500 gives 6750
    // / 4500 = 1, up and right, and 35000 gives 8, which is up again like 0.
    switch ((angle + 2250) / 4500) {
    case 0:
    case 8:
        return {0, -1};
    case 1:
        return {1, -1};
    case 2:
        return {1, 0};
    case 3:
        return {1, 1};
    case 4:
        return {0, 1};
    case 5:
        return {-1, 1};
    case 6:
        return {-1, 0};
    default:
        return {-1, -1};
    }
}

} // namespace

void JoystickHandler::Handle(const JoystickSample& sample, JoystickOutput& output) {
    // Leaving before the held state is touched means a button let go while the menu is open is
    // still noticed at the first sample after it closes.
    if (output.MenuOpen()) return;
    const unsigned index = sample.index > 1 ? 1 : sample.index;
    Held& held = held_[index];
    const JoystickKeyMap& keys = keys_[index];

    Buttons(sample, held, keys, output);
    if (sample.changed) Cursor(sample, output);
    if (mode_ == JoystickMode::Keys) {
        AxisKeys(sample, held, keys, output);
        HatKeys(sample, held, keys, output);
    } else if (mode_ == JoystickMode::Variables) {
        Variables(sample, output);
    }
}

void JoystickHandler::Buttons(const JoystickSample& sample, Held& held, const JoystickKeyMap& keys,
                              JoystickOutput& output) {
    for (std::size_t i = 0; i < held.buttons.size(); ++i) {
        const bool pressed = (sample.buttons >> i & 1u) != 0;
        // Only changes go further, so a held button gives one press and one release, without
        // repeats.
        if (pressed == held.buttons[i]) continue;
        held.buttons[i] = pressed;
        const KeyMessage message = pressed ? KeyMessage::Down : KeyMessage::Up;
        if (mode_ == JoystickMode::Keys) {
            output.PostKey(message, keys.buttons[i]);
        } else if (i == 0) {
            output.LeftButton(pressed);
        } else if (i <= 3) {
            // Here i is 1 to 3. Later buttons do nothing outside the keys mode, though their state
            // has been recorded above.
            static constexpr std::int32_t kOtherButtons[] = {0x20, 'A', 'S'};
            output.PostKey(message, kOtherButtons[i - 1]);
        }
    }
}

void JoystickHandler::Cursor(const JoystickSample& sample, JoystickOutput& output) {
    const double x = sample.axes[0];
    const double y = sample.axes[1];
    if (mode_ == JoystickMode::AbsoluteCursor) {
        const Rect area = output.PlayerArea();
        // The span is one less than the size so that 1 lands on the last pixel: with left 100 and
        // width 801, -1 gives 100, 0 gives 500 and 1 gives 900.
        output.SetCursorPos({area.left + RoundHalfEven((area.Width() - 1) * (x + 1) / 2),
                             area.top + RoundHalfEven((area.Height() - 1) * (y + 1) / 2)});
    } else if (mode_ == JoystickMode::RelativeCursor) {
        const Rect area = output.PlayerArea();
        const Point cursor = output.CursorPos();
        // The sums are 64-bit so that a cursor near the range's end cannot overflow before it is
        // clamped.
        const std::int64_t nx = static_cast<std::int64_t>(cursor.x) + RoundHalfEven(x * kRelativeSpeed);
        const std::int64_t ny = static_cast<std::int64_t>(cursor.y) + RoundHalfEven(y * kRelativeSpeed);
        const auto inside = [](std::int64_t v, std::int32_t low, std::int32_t end) {
            // std::clamp needs high not below low, which an empty area would break; such an area
            // yields its left or top edge.
            const std::int64_t high = std::max<std::int64_t>(low, static_cast<std::int64_t>(end) - 1);
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, low, high));
        };
        output.SetCursorPos({inside(nx, area.left, area.right), inside(ny, area.top, area.bottom)});
    }
}

void JoystickHandler::AxisKeys(const JoystickSample& sample, Held& held, const JoystickKeyMap& keys,
                               JoystickOutput& output) {
    for (std::size_t axis = 0; axis < 4; ++axis) {
        const double v = sample.axes[axis];
        int& state = held.directions[axis];
        if (v > kAxisThreshold) {
            // A stick swung straight from 0.5 to -0.5 skips the centre, so the old direction's key
            // is released before the other is pressed.
            if (state == -1) output.PostKey(KeyMessage::Up, keys.negative[axis]);
            state = 1;
            output.PostKey(KeyMessage::Down, keys.positive[axis]);
        } else if (v < -kAxisThreshold) {
            if (state == 1) output.PostKey(KeyMessage::Up, keys.positive[axis]);
            state = -1;
            output.PostKey(KeyMessage::Down, keys.negative[axis]);
        } else if (state != 0) {
            // The remembered state, not the present value, tells which key is still down.
            output.PostKey(KeyMessage::Up, state > 0 ? keys.positive[axis] : keys.negative[axis]);
            state = 0;
        }
    }
}

void JoystickHandler::HatKeys(const JoystickSample& sample, Held& held, const JoystickKeyMap& keys,
                              JoystickOutput& output) {
    const auto [oldH, oldV] = HatParts(held.pov);
    const auto [newH, newV] = HatParts(sample.pov);
    // Each part is compared on its own: going from up to up and right presses only the right key,
    // and up stays held. A reversal releases the old key first.
    const auto change = [&](int before, int after, std::int32_t negative, std::int32_t positive) {
        if (before == after) return;
        if (before != 0) output.PostKey(KeyMessage::Up, before < 0 ? negative : positive);
        if (after != 0) output.PostKey(KeyMessage::Down, after < 0 ? negative : positive);
    };
    change(oldH, newH, keys.left, keys.right);
    change(oldV, newV, keys.up, keys.down);
    // Stored only after both comparisons, so the next sample is measured against what has been
    // sent.
    held.pov = sample.pov;
}

void JoystickHandler::Variables(const JoystickSample& sample, JoystickOutput& output) {
    // The sample's index counts from 0, so index 0 writes Joy1Buttons, Joy1X and so on.
    const std::string prefix = "Joy" + std::to_string(sample.index + 1);
    const char separator = output.DecimalSeparator();
    output.SetVariable(prefix + "Buttons", std::to_string(sample.buttons));
    static constexpr const char* kAxisNames[] = {"X", "Y", "Z", "R"};
    for (std::size_t axis = 0; axis < 4; ++axis)
        output.SetVariable(prefix + kAxisNames[axis], FormatGeneralNumber(sample.axes[axis], separator));
    output.SetVariable(prefix + "POV", std::to_string(sample.pov));
}

} // namespace vt
