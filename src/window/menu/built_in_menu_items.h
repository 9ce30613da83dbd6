#pragma once

#include "config/engine_settings.h"
#include "config/preferences.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The engine's own window items, as every menu of the engine offers them: the right-click menu, the
// player's rewritten menu and the tray menu take their switches, captions and check marks from here,
// so that the three always agree.

enum class BuiltInMenuItem {
    Setup,
    AlwaysOnTop,
    Sound,
    Audio,
    RunAtStartup,
    Minimize,
    MaximizeRestore,
    Close
};

// The longest caption a built-in item shows; the settings keep the byte after it as the text's end.
inline constexpr std::size_t kMenuCaptionLimit = 127;

// What the built-in items' marks and captions depend on: the preferences behind the marks and the
// window's state.
struct EngineMenuState {
    std::int32_t alwaysOnTop = 0;
    std::int32_t mute = 0;
    std::int32_t audioMute = 0;
    std::int32_t windowsStartup = 0;
    bool maximizedOrFullScreen = false;
};

// The marks as the preferences give them.
EngineMenuState MenuMarksOf(const UserPreferences& preferences, bool maximizedOrFullScreen);

struct BuiltInMenuEntry {
    BuiltInMenuItem item = BuiltInMenuItem::Close;
    // The settings' switch as stored: the right-click and tray menus show an item whose switch is 1,
    // the player's menu one whose switch is not 0.
    std::int32_t switchValue = 0;
    std::string caption; // single-byte text, at most kMenuCaptionLimit characters
    bool checked = false;
    friend bool operator==(const BuiltInMenuEntry&, const BuiltInMenuEntry&) = default;
};

inline constexpr std::size_t kBuiltInMenuItemCount = 8;

// All eight items in their fixed order (Setup, Always on top, Sound, Audio, Run at Windows start-up,
// Minimize, Maximize/restore, Close), each with its switch, caption and check mark. Maximize/restore
// reads the restore caption while the window is maximized or in full screen.
std::array<BuiltInMenuEntry, kBuiltInMenuItemCount> BuiltInMenuEntries(const EngineSettings& settings,
                                                                       const EngineMenuState& state);

// A caption cut to kMenuCaptionLimit characters.
std::string MenuCaption(std::string_view text);

// The lines of a multi-line settings text: CR LF, LF or CR end a line; a final line break opens no
// empty line.
std::vector<std::string_view> MenuLines(std::string_view text);

} // namespace vt
