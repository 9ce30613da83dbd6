#pragma once

#include "commands/command_state.h"
#include "config/engine_settings.h"
#include "config/preference_store.h"
#include "player/intercept/player_menu.h"
#include "player/player_control.h"
#include "window/menu/context_menu_actions.h"
#include "window/states/window_states.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <windows.h>

namespace vt {

// The main window's context menu (`PopupMenu1`) with the movie's custom items, and the engine's
// share of the player's own menu: the marks of the engine's items and the extra lines. Handed the
// window, the settings, the commands' state (the custom items and the menu notification), the
// preferences, the window states and the player. The built-in items reach the window as its internal
// commands, as those of the player's menu and the tray menu do.
class ContextMenu {
public:
    struct Hooks {
        // Whether the setup dialog shows now: its item is disabled then.
        std::function<bool()> setupVisible;
        // The program icon of the caption bar under this point (screen coordinates) takes the click:
        // it runs its own action and no menu shows.
        std::function<bool(POINT)> iconClicked;
        // The movie's menu notification key, down and up.
        std::function<void(std::int32_t key)> sendKey;
    };

    ContextMenu(HWND window, const EngineSettings& settings, CommandState& commands,
                PreferenceStore& preferences, const WindowStates& states, const PlayerSlot& player);
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // A right click in the window or on its border (point in screen coordinates): the menu is built
    // again, shown, and the chosen item acts (PopupMenu1Popup).
    void PopupMenu1Popup(POINT point);

    // What the engine's items of the player's menu show right now, from the live preferences.
    EngineMenuState PlayerMenuState() const;
    // An extra line (ids 41000 upward) chosen in the player's menu runs the custom-item action.
    void RunExtraLine(std::uint32_t id);
    // The action of a custom item or extra line: the movie's menu notification variable and key.
    void RunCustomItemAction(std::u16string_view caption);

private:
    class Target;
    ContextMenuState StateNow() const;

    HWND window_;
    const EngineSettings& settings_;
    CommandState& commands_;
    PreferenceStore& preferences_;
    const WindowStates& states_;
    const PlayerSlot& player_;
    Hooks hooks_;
    ZoomState zoom_;
};

} // namespace vt
