#pragma once

#include "ui/gdi_object.h"
#include "ui/painted_control.h"

#include <string>

namespace vt::ui {

// Text that wraps at the label's width, in a font and colour of its own, left-aligned or centred.
// The label's window text is its text too, so other programs can read it.
class WrappedLabel : public PaintedControl {
public:
    void Create(HWND parent, const RECT& bounds, int id);

    void SetText(const std::wstring& text);
    const std::wstring& Text() const { return text_; }
    void SetTextColor(COLORREF color);
    // Takes the font over; nullptr: the system's dialog font.
    void SetFont(UniqueFont font);
    void SetCentred(bool centred);

    // The height the text takes wrapped at width (one line for an empty text).
    int HeightFor(int width) const;

protected:
    void Paint(HDC dc, const RECT& client) override;

private:
    HGDIOBJ FontObject() const;
    UINT Format() const;

    std::wstring text_;
    COLORREF textColor_ = ::GetSysColor(COLOR_WINDOWTEXT);
    UniqueFont font_;
    bool centred_ = false;
};

} // namespace vt::ui
