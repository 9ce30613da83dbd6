#pragma once

#include "base/geometry.h"
#include "ui/gdi_object.h"
#include "ui/window.h"

#include <windows.h>

namespace vt {

// A mirror of the main window's picture on another monitor: a borderless black window captioned
// "Clone", always on top, showing one bitmap stretched over its whole client area.
class TfrmClone : public ui::Window {
public:
    // Creates the (hidden) window; throws std::runtime_error when it cannot be made.
    TfrmClone();
    ~TfrmClone() override;

    // Takes the picture to show and repaints.
    void SetPicture(ui::UniqueBitmap picture, Size size);
    // Places the window on `screen` (screen coordinates) and shows it without activating it.
    void ShowOn(const Rect& screen);
    // The picture shown and its size.
    HBITMAP Picture() const { return picture_.Get(); }
    Size PictureSize() const { return pictureSize_; }

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBackground(UINT message, WPARAM wParam, LPARAM lParam);

    ui::UniqueBitmap picture_;
    Size pictureSize_;
};

// A 24-bit copy of part of a device context's picture, for a clone window.
ui::UniqueBitmap CopyPicture24(HDC source, Point from, Size size);

} // namespace vt
