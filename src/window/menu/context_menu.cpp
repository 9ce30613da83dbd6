/*
 * Turns a right click into a plan and the plan into an action. PopupMenu1Popup takes a snapshot of
 * the live state, has the menu built from it and the settings, and hands the chosen entry to
 * RunContextMenuAction, which calls back through a Target. Target ties that window-free code to
 * the player, the posted window commands and the key hook. The zoom state outlives each menu: a
 * zoom action changes it and the next snapshot reads it.
 */
#include "window/menu/context_menu.h"

#include "commands/channel/internal_commands.h"
#include "win32/text.h"
#include "window/menu/context_menu_win.h"

namespace vt {

// What the chosen item of the menu acts on: the player, the custom-item action and the window's
// internal commands.
class ContextMenu::Target : public ContextMenuTarget, public MenuNotificationSink {
public:
    explicit Target(ContextMenu& menu) : menu_(menu) {}

    void Zoom(std::int32_t percent) override {
        if (auto* player = Player()) player->Zoom(percent);
    }
    void SetQuality2(std::u16string_view quality) override {
        if (auto* player = Player()) player->SetQuality2(win32::ToWide(quality));
    }
    void Play() override {
        if (auto* player = Player()) player->Play();
    }
    void ToggleLoop() override {
        // A loop state that cannot be read counts as off, so the toggle then turns looping on.
        if (auto* player = Player()) player->SetLoop(!player->Loop().value_or(false));
    }
    void Rewind() override {
        if (auto* player = Player()) player->Rewind();
    }
    void Forward() override {
        if (auto* player = Player()) player->Forward();
    }
    void Back() override {
        if (auto* player = Player()) player->Back();
    }
    void RunCustomItemAction(std::u16string_view caption) override { menu_.RunCustomItemAction(caption); }
    // Posted rather than sent, so the command runs from the message queue later and not inside the
    // menu handling.
    void RunBuiltIn(BuiltInMenuItem item) override {
        ::PostMessageW(menu_.window_, WM_COMMAND, static_cast<WPARAM>(CommandOf(item)), 0);
    }

    void SetVariable(std::u16string_view name, std::u16string_view value) override {
        if (auto* player = Player()) player->SetVariable(win32::ToWide(name), win32::ToWide(value));
    }
    void SendKey(std::int32_t key) override {
        if (menu_.hooks_.sendKey) menu_.hooks_.sendKey(key);
    }

private:
    // Looked up again for each operation, since the slot may be empty; on null the player
    // operations above do nothing.
    PlayerControl* Player() const { return menu_.player_.get(); }

    // Close shares the return after the switch, which also gives a value outside the named items a
    // defined result.
    static InternalCommand CommandOf(BuiltInMenuItem item) {
        switch (item) {
        case BuiltInMenuItem::Setup:
            return InternalCommand::Setup;
        case BuiltInMenuItem::AlwaysOnTop:
            return InternalCommand::AlwaysOnTop;
        case BuiltInMenuItem::Sound:
            return InternalCommand::Sound;
        case BuiltInMenuItem::Audio:
            return InternalCommand::Midi;
        case BuiltInMenuItem::RunAtStartup:
            return InternalCommand::WindowsStartup;
        case BuiltInMenuItem::Minimize:
            return InternalCommand::Minimize;
        case BuiltInMenuItem::MaximizeRestore:
            return InternalCommand::Maximize;
        case BuiltInMenuItem::Close:
            break;
        }
        return InternalCommand::Close;
    }

    // Each Target is a local of a ContextMenu method, so the menu outlives it.
    ContextMenu& menu_;
};

ContextMenu::ContextMenu(HWND window, const EngineSettings& settings, CommandState& commands,
                         PreferenceStore& preferences, const WindowStates& states, const PlayerSlot& player)
    : window_(window), settings_(settings), commands_(commands), preferences_(preferences), states_(states),
      player_(player) {}

EngineMenuState ContextMenu::PlayerMenuState() const {
    // A maximized window and full screen set the same flag; the null test keeps IsZoomed from
    // being asked without a window.
    return MenuMarksOf(preferences_.Values(), (window_ && ::IsZoomed(window_)) || states_.IsFullScreen());
}

ContextMenuState ContextMenu::StateNow() const {
    ContextMenuState state;
    state.displayRight = preferences_.Values().DisplayRight;
    state.zoom = zoom_;
    // With no player the quality stays empty and the loop off, so neither a quality item nor Loop
    // is checked.
    if (player_) {
        state.quality2 = win32::ToUtf16(player_->Quality2());
        state.loop = player_->Loop().value_or(false);
    }
    for (const CustomMenuItems::Item& item : commands_.CustomItems.Items())
        state.customItems.push_back({item.caption, item.checked});
    state.marks = PlayerMenuState();
    state.setupVisible = hooks_.setupVisible && hooks_.setupVisible();
    state.menuNotificationKey = commands_.MenuNotificationKey;
    state.menuNotificationVarEmpty = commands_.MenuNotificationVar.empty();
    return state;
}

void ContextMenu::PopupMenu1Popup(POINT point) {
    // Asked before anything is built: a click the icon takes ends here.
    if (hooks_.iconClicked && hooks_.iconClicked(point)) return;
    const ContextMenuPlan plan = BuildContextMenu(
        settings_, StateNow(), [](std::string_view text) { return win32::AnsiToUtf16(text); });
    Target target(*this);
    if (plan.sendKeyOnly) {
        target.SendKey(commands_.MenuNotificationKey);
        return;
    }
    if (plan.items.empty()) return;
    if (const std::optional<ContextMenuEntry> chosen = TrackContextMenu(plan.items, window_, point))
        RunContextMenuAction(*chosen, zoom_, target);
}

void ContextMenu::RunExtraLine(std::uint32_t id) {
    // An id that yields no caption does nothing.
    if (const std::optional<std::string> caption = ExtraLineCaption(settings_.CustomMenuLines(), id))
        RunCustomItemAction(win32::AnsiToUtf16(*caption));
}

void ContextMenu::RunCustomItemAction(std::u16string_view caption) {
    Target target(*this);
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function. Without a player the variable is skipped, but the key still goes to its hook.
    vt::RunCustomItemAction(commands_.MenuNotificationKey, commands_.MenuNotificationVar, caption, target);
}

} // namespace vt
