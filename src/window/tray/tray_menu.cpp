#include "window/tray/tray_menu.h"

namespace vt {

std::vector<TrayMenuItem> BuildTrayMenu(const EngineSettings& settings, const EngineMenuState& marks,
                                        const TrayWindowState& window) {
    const auto entries = BuiltInMenuEntries(settings, marks);
    const auto entry = [&](BuiltInMenuItem item) -> const BuiltInMenuEntry& {
        return entries[static_cast<std::size_t>(item)];
    };
    std::vector<TrayMenuItem> items;
    const auto addSwitched = [&](BuiltInMenuItem item, std::uint32_t command) {
        const BuiltInMenuEntry& e = entry(item);
        if (e.switchValue == 1) items.push_back({command, e.caption, e.checked});
    };
    addSwitched(BuiltInMenuItem::Setup, kTraySetup);
    addSwitched(BuiltInMenuItem::AlwaysOnTop, kTrayAlwaysOnTop);
    addSwitched(BuiltInMenuItem::Sound, kTraySound);
    addSwitched(BuiltInMenuItem::Audio, kTrayAudio);
    addSwitched(BuiltInMenuItem::RunAtStartup, kTrayRunAtStartup);

    const auto menu = settings.MenuItems();
    if (window.visible) {
        items.push_back({kTrayMinimize, entry(BuiltInMenuItem::Minimize).caption, false});
        if (entry(BuiltInMenuItem::MaximizeRestore).switchValue == 1) {
            if (window.maximized)
                items.push_back({kTrayRestore, MenuCaption(menu.RestoreCaption()), false});
            else
                items.push_back({kTrayMaximize, MenuCaption(menu.MaximizeCaption()), false});
        }
    } else {
        items.push_back({kTrayRestore, MenuCaption(menu.RestoreCaption()), false});
    }
    items.push_back({kTrayClose, entry(BuiltInMenuItem::Close).caption, false});
    return items;
}

} // namespace vt
