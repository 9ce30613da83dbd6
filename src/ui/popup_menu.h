#pragma once

#include "win32/unique_handle.h"

#include <string>
#include <windows.h>

namespace vt::ui {

struct MenuHandleTraits {
    using Handle = HMENU;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DestroyMenu(h); }
};
using UniqueMenu = win32::UniqueResource<MenuHandleTraits>;

// A pop-up menu built at run time. Items carry command ids; Track shows the menu and tells which one
// was chosen.
class PopupMenu {
public:
    PopupMenu() : menu_(::CreatePopupMenu()) {}

    HMENU Handle() const { return menu_.Get(); }
    int ItemCount() const { return ::GetMenuItemCount(menu_.Get()); }

    void AddItem(UINT id, const std::wstring& caption, bool checked = false, bool enabled = true);
    void AddSeparator();
    // An item that opens submenu; the menu takes it over.
    void AddSubmenu(const std::wstring& caption, PopupMenu submenu);
    void SetChecked(UINT id, bool checked);
    bool Checked(UINT id) const;
    void Clear();

    // Shows the menu at point (screen coordinates) for owner and waits for the choice: the chosen
    // item's id, 0 when the menu was dismissed. Owner gets the menu's notices (WM_INITMENUPOPUP,
    // WM_ENTERIDLE, ...) but no WM_COMMAND. alignment: the TPM_ flags that place the menu at point.
    UINT Track(HWND owner, POINT point, UINT alignment = TPM_LEFTALIGN | TPM_TOPALIGN) const;
    // The same, but the chosen item reaches owner as WM_COMMAND with its id and lParam 0.
    void TrackToOwner(HWND owner, POINT point, UINT alignment = TPM_LEFTALIGN | TPM_TOPALIGN) const;

private:
    UniqueMenu menu_;
};

} // namespace vt::ui
