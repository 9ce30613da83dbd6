#pragma once

#include "ui/gdi_object.h"
#include "ui/graphic_control.h"
#include "ui/window.h"

#include <string>
#include <windows.h>

namespace vt::ui {

// A top-level window with a caption, styles and a background colour of its own, and the controls
// without windows that lie on it. A derived form answers its messages through its own table first and
// passes what it does not take to Form::HandleMessage, which paints the background, hands mouse
// messages to those controls and, unless the derived form paints itself, paints them.
class Form : public Window {
public:
    // The colour the background is painted with; CLR_INVALID leaves the background unpainted.
    void SetColor(COLORREF color);
    COLORREF Color() const { return color_; }

    void SetCaption(const std::wstring& caption);
    std::wstring Caption() const;

    void SetBounds(int x, int y, int width, int height);
    // Resizes the window so that its client area gets this size, keeping its position.
    void SetClientSize(int width, int height);
    SIZE ClientSize() const;
    // Centres the window's outer rectangle on area (screen coordinates).
    void CenterOn(const RECT& area);

    void Show(int command = SW_SHOW);
    void Hide() { Show(SW_HIDE); }
    bool Visible() const;

    GraphicControls& Controls() { return controls_; }
    const GraphicControls& Controls() const { return controls_; }

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnEraseBackground(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam);

    COLORREF color_ = CLR_INVALID;
    UniqueBrush brush_;
    GraphicControls controls_{*this};
};

} // namespace vt::ui
