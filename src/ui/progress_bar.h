#pragma once

#include "ui/child_control.h"

namespace vt::ui {

// The common controls' progress bar, 0 to 100 unless told otherwise.
class ProgressBar : public ChildControl {
public:
    void Create(HWND parent, const RECT& bounds, int id = 0);
    void SetRange(int low, int high);
    void SetPosition(int position);
    int Position() const;
};

} // namespace vt::ui
