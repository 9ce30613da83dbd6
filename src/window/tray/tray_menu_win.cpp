/*
 * Turns the items into a popup menu and tracks it for owner, which comes to the foreground first
 * because otherwise a click elsewhere would not close the menu.
 */
#include "window/tray/tray_menu_win.h"

#include "ui/popup_menu.h"
#include "win32/text.h"

namespace vt {

void ShowTrayMenu(const std::vector<TrayMenuItem>& items, HWND owner, POINT point) {
    ui::PopupMenu menu;
    for (const TrayMenuItem& item : items)
        menu.AddItem(static_cast<UINT>(item.command), win32::AnsiToWide(item.caption), item.checked);
    ::SetForegroundWindow(owner);
    ::SetFocus(owner);
    menu.TrackToOwner(owner, point, TPM_RIGHTALIGN | TPM_BOTTOMALIGN);
}

} // namespace vt
