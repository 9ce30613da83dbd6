/*
 * Shows a copy of the window's system menu with its own enabling and passes the chosen command
 * back to the window. ShowIconWindowMenu adds the style bit, copies the items, applies
 * PrepareIconMenu to the copy, then waits for a choice. Two local guard objects undo the style
 * change and destroy the copy on every way out.
 */
#include "window/caption/icon_menu_win.h"

#include <iterator>

namespace vt {

void PrepareIconMenu(HMENU menu, const IconMenuItems& items) {
    if (!menu) return;
    auto set = [menu](UINT command, bool enabled) {
        ::EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    set(SC_RESTORE, items.restore);
    set(SC_MAXIMIZE, items.maximize);
    set(SC_SIZE, items.size);
    set(SC_MOVE, items.move);
}

void ShowIconWindowMenu(HWND window, POINT at, const IconMenuItems& items) {
    if (!window) return;
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    ::SetWindowLongPtrW(window, GWL_STYLE, style | WS_SYSMENU);
    // Created before the early returns below, so each of them puts the saved style back too.
    struct RestoreStyle {
        HWND window;
        LONG_PTR style;
        ~RestoreStyle() { ::SetWindowLongPtrW(window, GWL_STYLE, style); }
    } restore{window, style};
    HMENU system = ::GetSystemMenu(window, FALSE);
    if (!system) return;
    // The system sets the items of a window menu it shows by the window's state; a copy of it keeps
    // the enabling given here.
    struct OwnedMenu {
        HMENU menu = ::CreatePopupMenu();
        ~OwnedMenu() {
            if (menu) ::DestroyMenu(menu);
        }
    } copy;
    if (!copy.menu) return;
    const int count = ::GetMenuItemCount(system);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        // Set up anew for each item, because GetMenuItemInfoW overwrites cch with the length of
        // the text it found.
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_BITMAP;
        item.dwTypeData = text;
        // Leaves room for the terminating null: at most 255 characters of an item's text are
        // copied.
        item.cch = static_cast<UINT>(std::size(text) - 1);
        if (!::GetMenuItemInfoW(system, static_cast<UINT>(i), TRUE, &item)) continue;
        // A separator has no text to carry over, so the string is left out of its copy.
        if (item.fType & MFT_SEPARATOR) item.fMask &= ~static_cast<UINT>(MIIM_STRING);
        item.dwTypeData = text;
        ::InsertMenuItemW(copy.menu, static_cast<UINT>(i), TRUE, &item);
    }
    // Must follow the copying, which brings over each item's own state along with its text.
    PrepareIconMenu(copy.menu, items);
    const UINT command = static_cast<UINT>(::TrackPopupMenu(
        copy.menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, at.x, at.y, 0, window, nullptr));
    // A menu closed without a choice returns 0 and posts nothing. Posting, not sending, lets this
    // function return and restore the style before the command is handled.
    if (command) ::PostMessageW(window, WM_SYSCOMMAND, command, 0);
}

} // namespace vt
