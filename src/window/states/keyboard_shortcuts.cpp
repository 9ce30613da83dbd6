/*
 * Maps key presses in the main window to actions. KeyboardRulesFrom reads the settings once into a
 * KeyboardRules value, and FormKeyAction then decides from that value, the key and the modifiers
 * alone. Ctrl shortcuts go through one table that ties a key to a command number and an action;
 * the number is what the settings list to enable it.
 */
#include "window/states/keyboard_shortcuts.h"

#include "config/engine_settings.h"

#include <algorithm>

namespace vt {
namespace {

constexpr std::uint32_t kEnter = 0x0D;
constexpr std::uint32_t kEscape = 0x1B;
constexpr std::uint32_t kLeft = 0x25;
constexpr std::uint32_t kRight = 0x27;
constexpr std::uint32_t kF4 = 0x73;

// The first entries of the list name the player's menu items left out; the shortcut part starts here.
constexpr std::size_t kShortcutCountIndex = 50;

struct Shortcut {
    std::uint32_t key;
    std::int32_t command;
    KeyAction action;
};

constexpr Shortcut kShortcuts[] = {
    {kEnter, 20039, KeyAction::PlayOrStop},      {kLeft, 20041, KeyAction::Back},
    {kRight, 20040, KeyAction::Forward},         {'A', 20034, KeyAction::ZoomFull},
    {'F', 20048, KeyAction::ToggleFullScreen},   {'H', 20037, KeyAction::HighQuality},
    {'Q', 20007, KeyAction::CloseUnlessClosing}, {'R', 20025, KeyAction::Rewind},
};

// The pointer refers to the constant table, so it stays valid; null means the key has no shortcut.
const Shortcut* FindShortcut(std::uint32_t key) {
    for (const Shortcut& s : kShortcuts)
        if (s.key == key) return &s;
    return nullptr;
}

} // namespace

std::vector<std::int32_t> EnabledShortcutCommands(std::span<const std::int32_t> ids) {
    if (ids.size() <= kShortcutCountIndex) return {};
    const std::int32_t count = ids[kShortcutCountIndex];
    const std::size_t available = ids.size() - kShortcutCountIndex - 1;
    // A negative count is caught before the cast, which would turn it into a huge number. With 101
    // entries 50 are available, so a count of 3 takes entries 51 to 53 and a count of 60 is cut to
    // 50.
    const std::size_t n = count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count), available);
    const auto first = ids.begin() + kShortcutCountIndex + 1;
    return {first, first + static_cast<std::ptrdiff_t>(n)};
}

KeyboardRules KeyboardRulesFrom(const EngineSettings& settings) {
    // 50 leading entries, the count at index 50, and up to 50 command numbers after it.
    constexpr std::size_t kEntries = 101;
    std::vector<std::int32_t> ids(kEntries);
    for (std::size_t i = 0; i < kEntries; ++i) ids[i] = settings.RemovedPlayerMenuIds(i);
    return {settings.EscapeCloses() == 1, settings.BlockAltF4() == 1, EnabledShortcutCommands(ids)};
}

std::int32_t ShortcutCommandNumber(std::uint32_t virtualKey) {
    const Shortcut* s = FindShortcut(virtualKey);
    return s ? s->command : 0;
}

// Escape is tested without regard to modifiers, and Alt+F4 even with Ctrl or Shift held, so both
// come before the test that demands Ctrl alone. With 20025 enabled, Ctrl+R gives Rewind, while
// Ctrl+Shift+R gives None.
KeyAction FormKeyAction(std::uint32_t key, KeyModifiers modifiers, const KeyboardRules& rules) {
    if (key == kEscape && rules.escapeCloses) return KeyAction::Close;
    if (key == kF4 && modifiers.alt && rules.blockAltF4) return KeyAction::Swallow;
    if (!modifiers.ctrl || modifiers.alt || modifiers.shift) return KeyAction::None;
    const Shortcut* s = FindShortcut(key);
    if (!s) return KeyAction::None;
    const auto& enabled = rules.enabledCommands;
    if (std::find(enabled.begin(), enabled.end(), s->command) == enabled.end()) return KeyAction::None;
    return s->action;
}

} // namespace vt
