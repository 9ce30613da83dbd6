/*
 * Measures one line of text and resizes its child window to it whenever the text or the font
 * changes. Measuring needs the window, so a font set earlier takes effect in Create, while Create
 * replaces a text set earlier. Measuring and painting choose the same font, the stock one until a
 * height is set.
 */
#include "ui/label.h"

namespace vt::ui {

void Label::Create(HWND parent, int x, int y, const std::wstring& text) {
    text_ = text;
    // A 1 by 1 placeholder, since FitToText needs the window to exist before it can find the real
    // size.
    CreateChild(parent, {x, y, x + 1, y + 1});
    FitToText();
}

void Label::SetText(const std::wstring& text) {
    text_ = text;
    FitToText();
}

void Label::SetTextColor(COLORREF color) {
    textColor_ = color;
    if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Label::SetFontHeight(int pixels, bool bold) {
    // A negative height asks for the characters' own height rather than the cell's: 20 is passed
    // as -20.
    font_.Reset(::CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_SWISS, L"MS Shell Dlg"));
    FitToText();
}

void Label::FitToText() {
    if (!Handle()) return;
    WindowDC dc(Handle());
    HGDIOBJ font = font_ ? static_cast<HGDIOBJ>(font_.Get()) : ::GetStockObject(DEFAULT_GUI_FONT);
    SelectionRestorer selected(dc.Get(), font);
    SIZE extent{};
    // An empty text still gets the height of a line.
    const std::wstring measured = text_.empty() ? std::wstring(L" ") : text_;
    ::GetTextExtentPoint32W(dc.Get(), measured.c_str(), static_cast<int>(measured.size()), &extent);
    size_ = {text_.empty() ? 0 : extent.cx, extent.cy};
    ::SetWindowPos(Handle(), nullptr, 0, 0, size_.cx, size_.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Label::Paint(HDC dc, const RECT& client) {
    HGDIOBJ font = font_ ? static_cast<HGDIOBJ>(font_.Get()) : ::GetStockObject(DEFAULT_GUI_FONT);
    SelectionRestorer selected(dc, font);
    ::SetTextColor(dc, textColor_);
    ::SetBkMode(dc, TRANSPARENT);
    RECT r = client;
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &r,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace vt::ui
