/*
 * Builds the list of the engine's own menu items from the settings and the user's preferences.
 * MenuMarksOf takes the preferences and window state into an EngineMenuState, and
 * BuiltInMenuEntries joins that with the stored switches and captions, cutting each caption
 * through MenuCaption. Whether a switch value shows an item is left to the menu using the list.
 * MenuLines stands apart and splits settings text into lines.
 */
#include "window/menu/built_in_menu_items.h"

namespace vt {

EngineMenuState MenuMarksOf(const UserPreferences& preferences, bool maximizedOrFullScreen) {
    EngineMenuState state;
    state.alwaysOnTop = preferences.AlwaysOnTop;
    state.mute = preferences.Mute;
    state.audioMute = preferences.AudioMute;
    state.windowsStartup = preferences.WindowsStartup;
    state.maximizedOrFullScreen = maximizedOrFullScreen;
    return state;
}

// Shorter text, the empty one included, is copied whole; a text of 130 characters loses its last
// 3.
std::string MenuCaption(std::string_view text) {
    return std::string(text.substr(0, kMenuCaptionLimit));
}

std::array<BuiltInMenuEntry, kBuiltInMenuItemCount> BuiltInMenuEntries(const EngineSettings& settings,
                                                                       const EngineMenuState& state) {
    const auto menu = settings.MenuItems();
    const auto entry = [](BuiltInMenuItem item, std::int32_t switchValue, const std::string& caption,
                          bool checked) {
        return BuiltInMenuEntry{item, switchValue, MenuCaption(caption), checked};
    };
    // The entries follow the order of BuiltInMenuItem, but the MenuSwitches indexes do not: 3 is
    // Setup, 1 Minimize, 2 Maximize/restore and 0 Close. Sound and Audio are checked when their
    // mute value is exactly 0, the other two marks when their value is exactly 1, so a stored 2
    // checks none of them.
    return {
        entry(BuiltInMenuItem::Setup, settings.MenuSwitches(3), menu.SetupCaption(), false),
        entry(BuiltInMenuItem::AlwaysOnTop, menu.AlwaysOnTopSwitch(), menu.AlwaysOnTopCaption(),
              state.alwaysOnTop == 1),
        entry(BuiltInMenuItem::Sound, menu.SoundSwitch(), menu.SoundCaption(), state.mute == 0),
        entry(BuiltInMenuItem::Audio, menu.AudioSwitch(), menu.AudioCaption(), state.audioMute == 0),
        entry(BuiltInMenuItem::RunAtStartup, menu.StartupSwitch(), menu.StartupCaption(),
              state.windowsStartup == 1),
        entry(BuiltInMenuItem::Minimize, settings.MenuSwitches(1), menu.MinimizeCaption(), false),
        entry(BuiltInMenuItem::MaximizeRestore, settings.MenuSwitches(2),
              state.maximizedOrFullScreen ? menu.RestoreCaption() : menu.MaximizeCaption(), false),
        entry(BuiltInMenuItem::Close, settings.MenuSwitches(0), menu.CloseCaption(), false),
    };
}

// The returned views point into text, so its characters must outlive them. Empty text gives no
// lines.
std::vector<std::string_view> MenuLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, stop - start));
        // CR LF is skipped as one break, so "a\r\nb\n" gives "a" and "b". Two LFs in a row are two
        // breaks: "a\n\nb" gives "a", an empty line and "b". The size test keeps a CR at the very
        // end from reading past the text.
        start = stop + (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

} // namespace vt
