/*
 * Measures text and draws it into coverage maps with GDI. Each call builds its own memory DC with
 * the chosen font selected, does its work and releases both, so nothing is cached or shared
 * between calls. Drawing paints white text on a black bitmap and reads the brightness back as
 * alpha. When GDI fails, metrics are estimated from the font size, the width is zero and drawing
 * reports false.
 */
#include "standin/player/system_fonts.h"

#include "ui/gdi_object.h"
#include "win32/dib_section.h"
#include "win32/text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace standin {
namespace {

// A line's picture is at most this many pixels.
constexpr long long kMaxLinePixels = 1 << 24;
// GDI measures and draws at most this many characters at once.
constexpr std::size_t kMaxLineCharacters = 32767;

std::wstring FaceName(const std::string& name) {
    if (name == "_sans") return L"Arial";
    if (name == "_serif") return L"Times New Roman";
    if (name == "_typewriter") return L"Courier New";
    std::wstring face = vt::win32::Utf8ToWide(name);
    if (face.empty()) face = L"Times New Roman";
    // LOGFONTW holds 32 characters including the terminating null, so a longer name is cut to 31.
    face.resize(std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    return face;
}

// A memory DC with the font selected into it.
class FontDC {
public:
    // Members are built in their declared order: DC, font, then selection. They are destroyed in
    // reverse, so the font is out of the DC before it is deleted; reordering the fields would
    // break that.
    explicit FontDC(const FontChoice& font) : font_(Create(font)), selection_(dc_.Get(), font_.Get()) {}
    bool Ready() const { return dc_ && font_ && selection_; }
    HDC Get() const { return dc_.Get(); }

private:
    static HFONT Create(const FontChoice& font) {
        LOGFONTW f = {};
        // A negative height asks for the character height rather than the cell height with its
        // internal leading. A size of 12.5 rounds to 13 and is passed as -13.
        f.lfHeight = -static_cast<LONG>(std::lround(std::clamp(font.pixels, 1.0, 4000.0)));
        f.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
        f.lfItalic = font.italic ? TRUE : FALSE;
        f.lfCharSet = DEFAULT_CHARSET;
        f.lfOutPrecision = OUT_TT_PRECIS;
        f.lfQuality = ANTIALIASED_QUALITY;
        const std::wstring face = FaceName(font.name);
        // The structure starts zeroed and the face is at most 31 characters, so the copied name
        // stays terminated.
        std::copy(face.begin(), face.end(), f.lfFaceName);
        return CreateFontIndirectW(&f);
    }

    vt::ui::MemoryDC dc_;
    vt::ui::UniqueFont font_;
    vt::ui::SelectionRestorer selection_;
};

// Returns a view into the caller's text, not a copy, so it is valid only as long as that text.
std::wstring_view Clipped(std::u16string_view text) {
    return vt::win32::AsWide(text.substr(0, std::min(text.size(), kMaxLineCharacters)));
}

class GdiFonts final : public DeviceFonts {
public:
    FontMetrics Metrics(const FontChoice& font) const override {
        FontDC dc(font);
        TEXTMETRICW metrics = {};
        // Without a usable font the metrics are estimated: 20 pixels give an ascent of 18 and a
        // descent of 5.
        if (!dc.Ready() || !GetTextMetricsW(dc.Get(), &metrics))
            return {font.pixels * 0.9, font.pixels * 0.25};
        return {static_cast<double>(metrics.tmAscent), static_cast<double>(metrics.tmDescent)};
    }

    double Width(const FontChoice& font, std::u16string_view text) const override {
        FontDC dc(font);
        const std::wstring_view wide = Clipped(text);
        SIZE size = {};
        if (!dc.Ready() || wide.empty() ||
            !GetTextExtentPoint32W(dc.Get(), wide.data(), static_cast<int>(wide.size()), &size))
            return 0;
        return size.cx;
    }

    // Fills the output only once the text has been drawn; every return of false leaves it
    // untouched. Empty text and a width limit of zero or less count as nothing to draw.
    bool Draw(const FontChoice& font, std::u16string_view text, int maxWidth,
              TextCoverage& out) const override {
        FontDC dc(font);
        const std::wstring_view wide = Clipped(text);
        TEXTMETRICW metrics = {};
        SIZE size = {};
        if (!dc.Ready() || wide.empty() || maxWidth <= 0 || !GetTextMetricsW(dc.Get(), &metrics) ||
            !GetTextExtentPoint32W(dc.Get(), wide.data(), static_cast<int>(wide.size()), &size))
            return false;
        // Slanted and overhanging glyphs reach past the advance.
        const int reach = size.cx + metrics.tmOverhang + metrics.tmHeight / 4;
        // With an advance of 100, no overhang and a height of 20, the picture is 100 + 20 / 4 =
        // 105 pixels wide, unless the caller's limit is smaller.
        const int width = std::min(reach, maxWidth);
        const int height = metrics.tmHeight;
        // The product is taken in 64 bits so it cannot overflow before the comparison. 4096 by
        // 4096 is exactly the limit and still passes.
        if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxLinePixels)
            return false;
        void* bits = nullptr;
        // Rows of 32-bit pixels need no padding, and top-down order puts the top row first, so
        // pixel (x, y) is simply element y * width + x.
        const vt::ui::UniqueBitmap bitmap(
            vt::win32::CreateDibSection(dc.Get(), width, height, 32, vt::win32::DibRows::TopDown, &bits));
        if (!bitmap) return false;
        // Declared after the bitmap so that it is destroyed first, taking the bitmap out of the DC
        // before it is deleted.
        const vt::ui::SelectionRestorer selection(dc.Get(), bitmap.Get());
        if (!selection) return false;
        std::memset(bits, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        SetTextColor(dc.Get(), RGB(255, 255, 255));
        SetBkMode(dc.Get(), TRANSPARENT);
        // The text's top sits on row 0, which is why the baseline reported below equals the
        // ascent.
        SetTextAlign(dc.Get(), TA_TOP | TA_LEFT | TA_NOUPDATECP);
        if (!TextOutW(dc.Get(), 0, 0, wide.data(), static_cast<int>(wide.size()))) return false;
        // GDI may batch its drawing; the bits must not be read until the batch is carried out.
        GdiFlush();
        // White on black: the brightness is the coverage (the channels differ only where the system
        // smooths by subpixels).
        out.width = width;
        out.height = height;
        out.baseline = metrics.tmAscent;
        out.alpha.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (std::size_t i = 0; i < out.alpha.size(); ++i) {
            const std::uint32_t p = pixels[i];
            // The three channels are averaged: 0x00FF8040 gives (255 + 128 + 64) / 3 = 149.
            out.alpha[i] =
                static_cast<std::uint8_t>((((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3);
        }
        return true;
    }
};

} // namespace

const DeviceFonts& SystemFonts() {
    // Built on first use and shared by all callers, which works because the object has no state of
    // its own.
    static const GdiFonts fonts;
    return fonts;
}

} // namespace standin
