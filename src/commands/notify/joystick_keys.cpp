/*
 * Builds the key maps of the two joysticks from built-in defaults, overwriting each key for which
 * the settings hold a character. The settings are read as one running sequence of 48 characters,
 * so the order of the loops is what ties a character to its key.
 */
#include "commands/notify/joystick_keys.h"

#include <cstddef>

namespace vt {
namespace {

// Virtual-key codes of the defaults.
constexpr std::int32_t kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24;
constexpr std::int32_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
constexpr std::int32_t kSpace = 0x20, kEnter = 0x0D, kF1 = 0x70;

std::array<JoystickKeyMap, 2> Defaults() {
    std::array<JoystickKeyMap, 2> maps{};
    JoystickKeyMap& one = maps[0];
    one.negative = {kLeft, kUp, kPageUp, kHome};
    one.positive = {kRight, kDown, kPageDown, kEnd};
    one.buttons = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', kSpace, kEnter};
    one.left = kLeft;
    one.right = kRight;
    one.up = kUp;
    one.down = kDown;

    JoystickKeyMap& two = maps[1];
    two.negative = {'A', 'W', 'Q', 'Z'};
    two.positive = {'D', 'S', 'E', 'C'};
    // The function keys have consecutive codes, so i = 11 gives 0x7B, F12.
    for (std::size_t i = 0; i < two.buttons.size(); ++i) two.buttons[i] = kF1 + static_cast<std::int32_t>(i);
    two.left = 'J';
    two.right = 'L';
    two.up = 'I';
    two.down = 'K';
    return maps;
}

} // namespace

std::array<JoystickKeyMap, 2> JoystickKeyMaps(const EngineSettings& settings) {
    std::array<JoystickKeyMap, 2> maps = Defaults();
    std::size_t k = 0;
    const auto take = [&](std::int32_t& key) {
        // The counter advances even past a 0, so a key left at its default does not shift those
        // after it.
        const std::uint8_t character = settings.JoystickKey(k++);
        if (character != 0) key = character;
    };
    for (JoystickKeyMap& map : maps) {
        for (std::size_t axis = 0; axis < 4; ++axis) {
            take(map.negative[axis]);
            take(map.positive[axis]);
        }
    }
    // The axes took characters 0 to 15; the buttons take 16 to 39 and the hats 40 to 47.
    for (JoystickKeyMap& map : maps)
        for (std::int32_t& key : map.buttons) take(key);
    for (JoystickKeyMap& map : maps) {
        take(map.left);
        take(map.right);
        take(map.up);
        take(map.down);
    }
    return maps;
}

} // namespace vt
