#pragma once

#include "commands/command_state.h"
#include "config/engine_settings.h"
#include "config/preference_store.h"
#include "player/intercept/player_menu.h"
#include "player/player_control.h"
#include "window/states/window_states.h"

#include <cstdint>
#include <string_view>
#include <windows.h>

namespace vt {

// The main window's context menu (`PopupMenu1`) with the movie's custom items, and the engine's
// share of the player's own menu: the marks of the engine's items and the extra lines. Handed the
// window, the settings, the commands' state (the custom items and the menu notification), the
// preferences, the window states and the player.
class ContextMenu {
public:
    ContextMenu(HWND window, const EngineSettings& settings, CommandState& commands,
                PreferenceStore& preferences, const WindowStates& states, const PlayerSlot& player);
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

    // What the engine's items of the player's menu show right now, from the live preferences.
    EngineMenuState PlayerMenuState() const;
    // An extra line (ids 41000 upward) chosen in the player's menu runs the custom-item action.
    void RunExtraLine(std::uint32_t id);
    // The action of a custom item or extra line: the movie's menu notification variable and key.
    void RunCustomItemAction(std::u16string_view caption);

private:
    HWND window_;
    const EngineSettings& settings_;
    CommandState& commands_;
    PreferenceStore& preferences_;
    const WindowStates& states_;
    const PlayerSlot& player_;
};

} // namespace vt
