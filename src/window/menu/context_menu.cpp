#include "window/menu/context_menu.h"

#include "win32/text.h"

namespace vt {

ContextMenu::ContextMenu(HWND window, const EngineSettings& settings, CommandState& commands,
                         PreferenceStore& preferences, const WindowStates& states, const PlayerSlot& player)
    : window_(window), settings_(settings), commands_(commands), preferences_(preferences), states_(states),
      player_(player) {}

EngineMenuState ContextMenu::PlayerMenuState() const {
    const UserPreferences& now = preferences_.Values();
    EngineMenuState state;
    state.alwaysOnTop = now.AlwaysOnTop;
    state.mute = now.Mute;
    state.audioMute = now.AudioMute;
    state.windowsStartup = now.WindowsStartup;
    state.maximizedOrFullScreen = (window_ && ::IsZoomed(window_)) || states_.IsFullScreen();
    return state;
}

void ContextMenu::RunExtraLine(std::uint32_t id) {
    if (const std::optional<std::string> caption = ExtraLineCaption(settings_.CustomMenuLines(), id))
        RunCustomItemAction(win32::AnsiToUtf16(*caption));
}

void ContextMenu::RunCustomItemAction(std::u16string_view) {
    // Not built yet: the menu notification of a chosen custom item.
}

} // namespace vt
