/*
 * Builds the tray menu as plain data from the built-in menu's entries, so that both show the same
 * captions and marks. The switchable entries come first, then the window commands that fit the
 * window's state, and Close last.
 */
#include "window/tray/tray_menu.h"

namespace vt {

std::vector<TrayMenuItem> BuildTrayMenu(const EngineSettings& settings, const EngineMenuState& marks,
                                        const TrayWindowState& window) {
    const auto entries = BuiltInMenuEntries(settings, marks);
    // The enum's value is the index, so the entries must stand in the order of BuiltInMenuItem.
    const auto entry = [&](BuiltInMenuItem item) -> const BuiltInMenuEntry& {
        return entries[static_cast<std::size_t>(item)];
    };
    std::vector<TrayMenuItem> items;
    const auto addSwitched = [&](BuiltInMenuItem item, InternalCommand command) {
        const BuiltInMenuEntry& e = entry(item);
        // Only a switch value of exactly 1 shows the item.
        if (e.switchValue == 1) items.push_back({command, e.caption, e.checked});
    };
    addSwitched(BuiltInMenuItem::Setup, InternalCommand::Setup);
    addSwitched(BuiltInMenuItem::AlwaysOnTop, InternalCommand::AlwaysOnTop);
    addSwitched(BuiltInMenuItem::Sound, InternalCommand::Sound);
    addSwitched(BuiltInMenuItem::Audio, InternalCommand::Midi);
    addSwitched(BuiltInMenuItem::RunAtStartup, InternalCommand::WindowsStartup);

    const auto menu = settings.MenuItems();
    if (window.visible) {
        items.push_back({InternalCommand::Minimize, entry(BuiltInMenuItem::Minimize).caption, false});
        // With this switch off a visible window gets neither Maximize nor Restore; a hidden one
        // still gets Restore below, as its way back.
        if (entry(BuiltInMenuItem::MaximizeRestore).switchValue == 1) {
            if (window.maximized)
                items.push_back({InternalCommand::Restore, MenuCaption(menu.RestoreCaption()), false});
            else
                items.push_back({InternalCommand::Maximize, MenuCaption(menu.MaximizeCaption()), false});
        }
    } else {
        items.push_back({InternalCommand::Restore, MenuCaption(menu.RestoreCaption()), false});
    }
    items.push_back({InternalCommand::Close, entry(BuiltInMenuItem::Close).caption, false});
    return items;
}

} // namespace vt
