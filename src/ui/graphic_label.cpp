/*
 * Draws one line of text on the host window and keeps the control's rectangle fitted to it.
 * Setting the text or the font measures again on the screen's device context, so no host is needed
 * for it. Measuring and painting must choose the same font, or the text would not fit its
 * rectangle.
 */
#include "ui/graphic_label.h"

#include "win32/rect.h"

#include <algorithm>

namespace vt::ui {

void GraphicLabel::SetText(const std::wstring& text) {
    text_ = text;
    FitToText();
}

void GraphicLabel::SetFont(const FontDescription& font) {
    font_ = font;
    LOGFONTW description{};
    description.lfHeight = font.height;
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = font.italic;
    description.lfUnderline = font.underline;
    description.lfStrikeOut = font.strikeOut;
    description.lfCharSet = font.charset;
    // LF_FACESIZE is 32, so at most 31 characters are copied; the zeroed structure supplies the
    // terminating null.
    const std::size_t length = std::min<std::size_t>(font.face.size(), LF_FACESIZE - 1);
    font.face.copy(description.lfFaceName, length);
    handle_.Reset(::CreateFontIndirectW(&description));
    FitToText();
}

void GraphicLabel::SetPosition(int left, int top) {
    const Rect b = Bounds();
    SetBounds({left, top, left + b.Width(), top + b.Height()});
}

void GraphicLabel::FitToText() {
    WindowDC screen(nullptr);
    HGDIOBJ font = handle_ ? static_cast<HGDIOBJ>(handle_.Get()) : ::GetStockObject(DEFAULT_GUI_FONT);
    // Declared after the device context, so the old font is put back before that is released.
    SelectionRestorer selected(screen.Get(), font);
    RECT measured{0, 0, 0, 0};
    // A space stands in for empty text to give the height of a line; the width is then set to 0.
    const std::wstring shown = text_.empty() ? L" " : text_;
    ::DrawTextW(screen.Get(), shown.c_str(), static_cast<int>(shown.size()), &measured,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const Rect b = Bounds();
    SetBounds({b.left, b.top, b.left + (text_.empty() ? 0 : measured.right), b.top + measured.bottom});
    // Covers a change that leaves the size as it was, such as a new colour, for which SetBounds
    // does nothing.
    Invalidate();
}

void GraphicLabel::Paint(HDC dc) {
    if (text_.empty()) return;
    HGDIOBJ font = handle_ ? static_cast<HGDIOBJ>(handle_.Get()) : ::GetStockObject(DEFAULT_GUI_FONT);
    SelectionRestorer selected(dc, font);
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF previous = ::SetTextColor(dc, font_.color);
    const Rect b = Bounds();
    RECT r = win32::ToRECT(b);
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
    ::SetTextColor(dc, previous);
    ::SetBkMode(dc, mode);
}

} // namespace vt::ui
