/*
 * Builds a Win32 pop-up menu and shows it, working directly on the menu handle the object owns.
 * Items go to the end in the order they are added and are found again by command id. A choice
 * comes back either as a return value or as a message to the owner window.
 */
#include "ui/popup_menu.h"

namespace vt::ui {

void PopupMenu::AddItem(UINT id, const std::wstring& caption, bool checked, bool enabled) {
    UINT flags = MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED) | (enabled ? MF_ENABLED : MF_GRAYED);
    ::AppendMenuW(menu_.Get(), flags, id, caption.c_str());
}

void PopupMenu::AddSeparator() {
    ::AppendMenuW(menu_.Get(), MF_SEPARATOR, 0, nullptr);
}

void PopupMenu::AddSubmenu(const std::wstring& caption, PopupMenu submenu) {
    // Only a successful append hands the submenu over; after a failure the parameter still owns it
    // and destroys it on return.
    if (::AppendMenuW(menu_.Get(), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu.Handle()),
                      caption.c_str()))
        submenu.menu_.Release(); // destroyed with this menu
}

void PopupMenu::SetChecked(UINT id, bool checked) {
    ::CheckMenuItem(menu_.Get(), id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool PopupMenu::Checked(UINT id) const {
    const UINT state = ::GetMenuState(menu_.Get(), id, MF_BYCOMMAND);
    // GetMenuState answers an unknown id with -1, whose bits are all set, so without the first
    // test a missing item would count as checked.
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

void PopupMenu::Clear() {
    while (::GetMenuItemCount(menu_.Get()) > 0) ::DeleteMenu(menu_.Get(), 0, MF_BYPOSITION);
}

// The WM_NULL posted after the menu closes makes the owner's thread process a message, without
// which the next menu shown from a notification icon may vanish at once.
UINT PopupMenu::Track(HWND owner, POINT point, UINT alignment) const {
    // The owner must be in the foreground, or the menu does not close when the user clicks elsewhere.
    ::SetForegroundWindow(owner);
    const BOOL chosen = ::TrackPopupMenu(menu_.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | alignment, point.x,
                                         point.y, 0, owner, nullptr);
    ::PostMessageW(owner, WM_NULL, 0, 0);
    return static_cast<UINT>(chosen);
}

void PopupMenu::TrackToOwner(HWND owner, POINT point, UINT alignment) const {
    ::SetForegroundWindow(owner);
    ::TrackPopupMenu(menu_.Get(), TPM_RIGHTBUTTON | alignment, point.x, point.y, 0, owner, nullptr);
    ::PostMessageW(owner, WM_NULL, 0, 0);
}

} // namespace vt::ui
