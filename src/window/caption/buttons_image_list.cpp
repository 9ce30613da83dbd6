/*
 * Draws the eight caption-button pictures once, in the constructor, and then hands them out by
 * index. DrawButton starts from a plain face, adds an outer and an inner bevel ring, and puts the
 * glyph on top, so later strokes cover earlier ones. Lines and glyphs all go through Fill, which
 * clips to the image.
 */
#include "window/caption/buttons_image_list.h"

namespace vt {
namespace {

using ui::Argb;
using ui::PixelImage;

constexpr std::uint32_t kFace = Argb(0xFF, 0xD4, 0xD0, 0xC8);
constexpr std::uint32_t kLight = Argb(0xFF, 0xFF, 0xFF, 0xFF);
constexpr std::uint32_t kShadow = Argb(0xFF, 0x80, 0x80, 0x80);
constexpr std::uint32_t kDark = Argb(0xFF, 0x40, 0x40, 0x40);
constexpr std::uint32_t kGlyph = Argb(0xFF, 0x00, 0x00, 0x00);

enum class Glyph { Minimize, Maximize, Restore, Close };

// Right and bottom are exclusive: from 4 to 10 paints columns 4 to 9. Pixels outside the image are
// skipped, and a rectangle without width or height paints nothing.
void Fill(PixelImage& image, int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.At(x, y) = colour;
}

// An outlined box with a title bar two pixels high, its inside left as it was unless filled.
void Box(PixelImage& image, int left, int top, int right, int bottom, bool fillInside) {
    // The fill covers the whole box, so it must come before the outline.
    if (fillInside) Fill(image, left, top, right, bottom, kFace);
    Fill(image, left, top, right, top + 2, kGlyph);
    Fill(image, left, top, left + 1, bottom, kGlyph);
    Fill(image, right - 1, top, right, bottom, kGlyph);
    Fill(image, left, bottom - 1, right, bottom, kGlyph);
}

void DrawGlyph(PixelImage& image, Glyph glyph, int dx, int dy) {
    switch (glyph) {
    case Glyph::Minimize:
        Fill(image, 4 + dx, 9 + dy, 10 + dx, 11 + dy, kGlyph);
        break;
    case Glyph::Maximize:
        Box(image, 3 + dx, 2 + dy, 12 + dx, 11 + dy, false);
        break;
    case Glyph::Restore:
        Box(image, 6 + dx, 2 + dy, 12 + dx, 8 + dy, false);
        // The front box is drawn second and filled to hide the back one where they overlap, in
        // columns 6 to 8 and rows 5 to 7 when not pressed.
        Box(image, 3 + dx, 5 + dy, 9 + dx, 11 + dy, true);
        break;
    case Glyph::Close:
        // Two diagonals, two pixels wide, cross over seven rows: at i = 0 they start at columns 4
        // and 10, and at i = 3 both cover columns 7 and 8.
        for (int i = 0; i < 7; ++i) {
            Fill(image, 4 + i + dx, 3 + i + dy, 6 + i + dx, 4 + i + dy, kGlyph);
            Fill(image, 10 - i + dx, 3 + i + dy, 12 - i + dx, 4 + i + dy, kGlyph);
        }
        break;
    }
}

// A raised button face, or a sunk one with its glyph one pixel down and to the right.
PixelImage DrawButton(Glyph glyph, bool pressed) {
    PixelImage image(ButtonsImageList::kWidth, ButtonsImageList::kHeight, kFace);
    const int w = image.width;
    const int h = image.height;
    // Light falls from the top left, so pressing swaps the light and dark edges.
    const std::uint32_t outerTopLeft = pressed ? kDark : kLight;
    const std::uint32_t outerBottomRight = pressed ? kLight : kDark;
    const std::uint32_t innerBottomRight = pressed ? kFace : kShadow;
    const std::uint32_t innerTopLeft = pressed ? kShadow : kFace;
    Fill(image, 0, 0, w, 1, outerTopLeft);
    Fill(image, 0, 0, 1, h, outerTopLeft);
    // Drawn after the top and left edges, so the top-right and bottom-left corners take this
    // colour.
    Fill(image, 0, h - 1, w, h, outerBottomRight);
    Fill(image, w - 1, 0, w, h, outerBottomRight);
    Fill(image, 1, 1, w - 1, 2, innerTopLeft);
    Fill(image, 1, 1, 2, h - 1, innerTopLeft);
    Fill(image, 1, h - 2, w - 1, h - 1, innerBottomRight);
    Fill(image, w - 2, 1, w - 1, h - 1, innerBottomRight);
    DrawGlyph(image, glyph, pressed ? 1 : 0, pressed ? 1 : 0);
    return image;
}

} // namespace

ButtonsImageList::ButtonsImageList() {
    constexpr Glyph kGlyphs[] = {Glyph::Minimize, Glyph::Maximize, Glyph::Restore, Glyph::Close};
    // Each glyph fills an even and the following odd index: Restore, at i = 2, gives images 4 and
    // 5. BuiltInImageFor relies on this order.
    for (std::size_t i = 0; i < 4; ++i) {
        images_[2 * i] = DrawButton(kGlyphs[i], false);
        images_[2 * i + 1] = DrawButton(kGlyphs[i], true);
    }
}

const PixelImage& ButtonsImageList::Image(std::size_t n) const {
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const PixelImage kNone;
    return n < images_.size() ? images_[n] : kNone;
}

} // namespace vt
