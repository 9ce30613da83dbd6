#pragma once

#include "ui/gdi_object.h"
#include "ui/graphic_control.h"

#include <cstdint>
#include <string>

namespace vt::ui {

// The face, size, character set, colour and style of a label's text. Height follows the system's
// font height convention: negative for the characters' own height in pixels, positive for the cell's.
struct FontDescription {
    std::wstring face;
    int height = 0;
    std::uint8_t charset = DEFAULT_CHARSET;
    COLORREF color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// One line of text lying on its host window with a transparent background. It is sized to its text;
// "&" is shown as it is, never as an accelerator mark.
class GraphicLabel : public GraphicControl {
public:
    void SetText(const std::wstring& text);
    const std::wstring& Text() const { return text_; }
    void SetFont(const FontDescription& font);
    const FontDescription& Font() const { return font_; }
    void SetPosition(int left, int top);

    void Paint(HDC dc) override;

private:
    void FitToText();

    std::wstring text_;
    FontDescription font_;
    UniqueFont handle_;
};

} // namespace vt::ui
