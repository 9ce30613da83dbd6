/*
 * Measures and draws wrapped text. Both use the same font and format flags, so the height measured
 * for a width fits what is painted at that width. The setters store their value first and ask for
 * a repaint only when the window exists; Paint then reads the stored values.
 */
#include "ui/wrapped_label.h"

namespace vt::ui {

void WrappedLabel::Create(HWND parent, const RECT& bounds, int id) {
    CreateChild(parent, bounds);
    ::SetWindowLongPtrW(Handle(), GWLP_ID, id);
}

void WrappedLabel::SetText(const std::wstring& text) {
    text_ = text;
    if (!Handle()) return;
    ::SetWindowTextW(Handle(), text_.c_str());
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void WrappedLabel::SetTextColor(COLORREF color) {
    textColor_ = color;
    if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

void WrappedLabel::SetFont(UniqueFont font) {
    font_ = std::move(font);
    if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

void WrappedLabel::SetCentred(bool centred) {
    centred_ = centred;
    if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

HGDIOBJ WrappedLabel::FontObject() const {
    return font_ ? static_cast<HGDIOBJ>(font_.Get()) : ::GetStockObject(DEFAULT_GUI_FONT);
}

UINT WrappedLabel::Format() const {
    // DT_NOPREFIX shows an ampersand as itself instead of underlining the next letter, and
    // DT_EDITCONTROL leaves out a last line that would be only partly visible.
    return DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | (centred_ ? DT_CENTER : DT_LEFT);
}

int WrappedLabel::HeightFor(int width) const {
    WindowDC dc(Handle());
    SelectionRestorer selected(dc.Get(), FontObject());
    // A single space stands in for an empty text, so that the result is the height of one line.
    const std::wstring measured = text_.empty() ? std::wstring(L" ") : text_;
    // DT_CALCRECT wraps at this width and moves only the bottom edge to fit; a width of 0 or less
    // is measured as 1.
    RECT r{0, 0, width > 0 ? width : 1, 0};
    ::DrawTextW(dc.Get(), measured.c_str(), static_cast<int>(measured.size()), &r, Format() | DT_CALCRECT);
    return r.bottom - r.top;
}

void WrappedLabel::Paint(HDC dc, const RECT& client) {
    SelectionRestorer selected(dc, FontObject());
    ::SetTextColor(dc, textColor_);
    ::SetBkMode(dc, TRANSPARENT);
    RECT r = client;
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &r, Format());
}

} // namespace vt::ui
