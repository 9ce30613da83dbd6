#pragma once

#include "ui/painted_control.h"

namespace vt::ui {

// A plain area in its colour that holds other controls and clips them to its bounds.
class Panel : public PaintedControl {
protected:
    void Paint(HDC, const RECT&) override {}
};

} // namespace vt::ui
