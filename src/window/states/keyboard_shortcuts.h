#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vt {

class EngineSettings;

// What a key pressed in the main window does before the player sees it.
enum class KeyAction {
    None,
    Close,              // Esc, when the settings let it close the window
    Swallow,            // Alt+F4 while the settings block it
    PlayOrStop,         // Ctrl+Enter
    Back,               // Ctrl+Left
    Forward,            // Ctrl+Right
    ZoomFull,           // Ctrl+A: the movie's whole frame
    ToggleFullScreen,   // Ctrl+F
    HighQuality,        // Ctrl+H
    CloseUnlessClosing, // Ctrl+Q
    Rewind,             // Ctrl+R
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The settings' part in the keyboard rules.
struct KeyboardRules {
    bool escapeCloses = false;
    bool blockAltF4 = false;
    // The player command numbers whose Ctrl shortcut is enabled.
    std::vector<std::int32_t> enabledCommands;
};

// The rules as the engine settings give them: `EscapeCloses`, `BlockAltF4` and the numbers kept in
// `RemovedPlayerMenuIds` past its first 50 entries (entry 50 counts them, the numbers follow).
KeyboardRules KeyboardRulesFrom(const EngineSettings& settings);
// The enabled numbers from the 101 entries of that list; a count beyond the entries there are is
// cut to them.
std::vector<std::int32_t> EnabledShortcutCommands(std::span<const std::int32_t> removedPlayerMenuIds);

// The player command number a Ctrl shortcut key stands for; 0 for a key that is none.
std::int32_t ShortcutCommandNumber(std::uint32_t virtualKey);

// The action of a key-down (virtual-key code) with the modifiers held.
KeyAction FormKeyAction(std::uint32_t virtualKey, KeyModifiers modifiers, const KeyboardRules& rules);

} // namespace vt
