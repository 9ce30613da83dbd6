#pragma once

#include "ui/painted_control.h"

namespace vt::ui {

// Shows a bitmap at its top-left corner, unscaled. The bitmap belongs to the caller and must live as
// long as it is shown.
class ImageControl : public PaintedControl {
public:
    void SetBitmap(HBITMAP bitmap);
    HBITMAP Bitmap() const { return bitmap_; }

protected:
    void Paint(HDC dc, const RECT& client) override;

private:
    HBITMAP bitmap_ = nullptr;
};

// Paints bitmap at (0, 0) of dc; nothing for a null bitmap.
void DrawBitmap(HDC dc, HBITMAP bitmap);

} // namespace vt::ui
