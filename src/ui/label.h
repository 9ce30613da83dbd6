#pragma once

#include "ui/gdi_object.h"
#include "ui/painted_control.h"

#include <string>

namespace vt::ui {

// One line of text in its own font and colour. The label sizes itself to its text, as wide and as
// high as the text needs.
class Label : public PaintedControl {
public:
    void Create(HWND parent, int x, int y, const std::wstring& text);

    void SetText(const std::wstring& text);
    const std::wstring& Text() const { return text_; }
    void SetTextColor(COLORREF color);
    // A font of the system's face with characters of that height in pixels.
    void SetFontHeight(int pixels, bool bold = false);
    int Width() const { return size_.cx; }
    int Height() const { return size_.cy; }

protected:
    void Paint(HDC dc, const RECT& client) override;

private:
    void FitToText();

    std::wstring text_;
    COLORREF textColor_ = ::GetSysColor(COLOR_WINDOWTEXT);
    UniqueFont font_;
    SIZE size_{};
};

} // namespace vt::ui
