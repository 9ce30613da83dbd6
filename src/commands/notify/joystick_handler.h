#pragma once

#include "base/geometry.h"
#include "commands/notify/engine_key.h"
#include "commands/notify/joystick_keys.h"
#include "commands/notify/joystick_reading.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vt {

// What the joystick handler does to the system and the movie.
class JoystickOutput {
public:
    virtual ~JoystickOutput() = default;
    // The main window's context menu is open (the handler idles meanwhile).
    virtual bool MenuOpen() = 0;
    // Posts a key message to the main window: key-down with lParam 0, key-up with 0xC0000000.
    virtual void PostKey(KeyMessage message, std::int32_t key) = 0;
    // Presses or releases the left mouse button, as the system's own mouse would.
    virtual void LeftButton(bool down) = 0;
    // The player area in screen coordinates.
    virtual Rect PlayerArea() = 0;
    virtual Point CursorPos() = 0;
    virtual void SetCursorPos(Point p) = 0;
    virtual void SetVariable(std::string_view name, std::string_view value) = 0;
    // The user's decimal separator, for the axes written as variables.
    virtual char DecimalSeparator() = 0;
};

// Turns joystick samples into cursor moves, clicks, keys or movie variables, by the mode of the
// settings:
// - buttons: in the keys mode each of the 12 buttons presses its key while held; otherwise button 1
//   is the left mouse button and buttons 2, 3 and 4 press Space, A and S;
// - absolute cursor: the axes X and Y place the cursor in the player area (-1 at its left or top
//   pixel, 1 at its right or bottom one), when they changed;
// - relative cursor: X and Y move the cursor by up to 50 pixels, kept in the player area, when they
//   changed;
// - keys: an axis beyond 0.2 either way holds its direction's key down (a key-down at every poll,
//   a key-up when it comes back or turns round), and the hat presses the keys of its horizontal and
//   vertical part;
// - variables: Joy<n>Buttons, Joy<n>X, Y, Z, R and Joy<n>POV at every poll, n being 1 or 2.
// Nothing happens while the context menu is open.
class JoystickHandler {
public:
    JoystickHandler(JoystickMode mode, const std::array<JoystickKeyMap, 2>& keys)
        : mode_(mode), keys_(keys) {}

    void Handle(const JoystickSample& sample, JoystickOutput& output);

private:
    struct Held {
        std::array<bool, 12> buttons{};
        std::array<int, 4> directions{}; // -1, 0, +1 per axis
        std::uint32_t pov = kPovCentred;
    };

    void Buttons(const JoystickSample& sample, Held& held, const JoystickKeyMap& keys,
                 JoystickOutput& output);
    void Cursor(const JoystickSample& sample, JoystickOutput& output);
    void AxisKeys(const JoystickSample& sample, Held& held, const JoystickKeyMap& keys,
                  JoystickOutput& output);
    void HatKeys(const JoystickSample& sample, Held& held, const JoystickKeyMap& keys,
                 JoystickOutput& output);
    void Variables(const JoystickSample& sample, JoystickOutput& output);

    JoystickMode mode_;
    std::array<JoystickKeyMap, 2> keys_;
    std::array<Held, 2> held_{};
};

} // namespace vt
