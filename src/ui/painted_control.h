#pragma once

#include "ui/gdi_object.h"
#include "ui/window.h"

#include <functional>
#include <windows.h>

namespace vt::ui {

// A child window of our own that paints itself: the base of labels, panels and images. It fills its
// background with its colour (the dialog colour unless told otherwise), then calls Paint, and reports
// a left click through OnClick.
class PaintedControl : public Window {
public:
    ~PaintedControl() override { Destroy(); }

    // Throws std::runtime_error when the window cannot be made.
    void CreateChild(HWND parent, const RECT& bounds, DWORD extraStyle = 0);

    void SetBackColor(COLORREF color);
    void SetBounds(int x, int y, int width, int height);
    RECT Bounds() const; // in the parent's client coordinates
    void Show(bool visible);

    std::function<void()> OnClick;

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    virtual void Paint(HDC dc, const RECT& client) = 0;

private:
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBackground(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLeftButtonUp(UINT message, WPARAM wParam, LPARAM lParam);

    COLORREF backColor_ = ::GetSysColor(COLOR_BTNFACE);
    UniqueBrush brush_;
};

} // namespace vt::ui
