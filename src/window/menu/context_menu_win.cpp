/*
 * Shows the planned entries as a native popup menu and maps the returned id back to its entry.
 * Build fills the menu and the id table together, so the two stay in step.
 */
#include "window/menu/context_menu_win.h"

#include "ui/popup_menu.h"
#include "win32/text.h"

namespace vt {
namespace {

// Numbers the entries from 1 in the order they are added, submenus included.
ui::PopupMenu Build(const std::vector<ContextMenuEntry>& items, std::vector<const ContextMenuEntry*>& byId) {
    ui::PopupMenu menu;
    for (const ContextMenuEntry& item : items) {
        if (item.separator) {
            menu.AddSeparator();
        } else if (!item.submenu.empty()) {
            // The recursion shares byId, which keeps ids unique across levels. In a full menu the
            // zoom items get 1 to 3, Quality itself gets none, and Low gets 4.
            menu.AddSubmenu(win32::ToWide(item.caption), Build(item.submenu, byId));
        } else {
            // Pushed before the size is read, so ids start at 1 and 0 stays free for "nothing
            // chosen". The table points into items, which must not change meanwhile.
            byId.push_back(&item);
            menu.AddItem(static_cast<UINT>(byId.size()), win32::ToWide(item.caption), item.checked,
                         item.enabled);
        }
    }
    return menu;
}

} // namespace

std::optional<ContextMenuEntry> TrackContextMenu(const std::vector<ContextMenuEntry>& items, HWND owner,
                                                 POINT point) {
    std::vector<const ContextMenuEntry*> byId;
    const ui::PopupMenu menu = Build(items, byId);
    const UINT chosen = menu.Track(owner, point);
    if (chosen == 0 || chosen > byId.size()) return std::nullopt;
    return *byId[chosen - 1];
}

} // namespace vt
