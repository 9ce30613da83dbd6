#pragma once

#include "ui/child_control.h"

namespace vt::ui {

// A check box that toggles itself when clicked; its parent gets WM_COMMAND with BN_CLICKED and the id.
class CheckBox : public ChildControl {
public:
    void Create(HWND parent, const std::wstring& caption, const RECT& bounds, int id, bool tabStop = true);
    bool Checked() const;
    void SetChecked(bool checked);
    void SetEnabled(bool enabled);
};

} // namespace vt::ui
