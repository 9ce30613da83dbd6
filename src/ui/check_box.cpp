/*
 * Wraps a system button window as a check box. The tick is kept by the window itself, so without a
 * window Checked gives false and the setters do nothing.
 */
#include "ui/check_box.h"

namespace vt::ui {

void CheckBox::Create(HWND parent, const std::wstring& caption, const RECT& bounds, int id, bool tabStop) {
    CreateControl(L"BUTTON", parent, caption, WS_VISIBLE | (tabStop ? WS_TABSTOP : 0) | BS_AUTOCHECKBOX,
                  bounds, id);
}

bool CheckBox::Checked() const {
    return Handle() && ::SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::SetChecked(bool checked) {
    if (Handle()) ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::SetEnabled(bool enabled) {
    if (Handle()) ::EnableWindow(Handle(), enabled);
}

} // namespace vt::ui
