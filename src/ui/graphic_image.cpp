/*
 * Draws a picture on the host window from a prepared copy in which pixels of the transparent
 * colour are zeroed. Setting the picture or the colour rebuilds that copy, so painting needs no
 * colour test.
 */
#include "ui/graphic_image.h"

#include "ui/picture.h"
#include "win32/rect.h"

namespace vt::ui {

void GraphicImage::SetPicture(PixelImage picture) {
    picture_ = std::move(picture);
    Prepare();
    if (!stretch_) {
        const Rect b = Bounds();
        SetBounds({b.left, b.top, b.left + picture_.width, b.top + picture_.height});
    }
    // SetBounds does nothing when the rectangle stays the same, so a new picture of equal size
    // needs this to show.
    Invalidate();
}

void GraphicImage::SetStretch(bool stretch) {
    stretch_ = stretch;
    Invalidate();
}

void GraphicImage::SetTransparentColor(std::optional<std::uint32_t> colorRef) {
    transparentColor_ = colorRef;
    Prepare();
    Invalidate();
}

void GraphicImage::SetPosition(int left, int top) {
    const Rect b = Bounds();
    SetBounds({left, top, left + b.Width(), top + b.Height()});
}

void GraphicImage::Prepare() {
    // Starting from the untouched picture brings back pixels that were zeroed for an earlier
    // colour.
    shown_ = picture_;
    if (!transparentColor_) return;
    // The top byte is left out on both sides, so a pixel matches whatever its alpha.
    const std::uint32_t key = PixelFromColorRef(*transparentColor_) & 0x00FFFFFF;
    for (std::uint32_t& p : shown_.pixels)
        if ((p & 0x00FFFFFF) == key) p = 0;
}

void GraphicImage::Paint(HDC dc) {
    if (shown_.Empty()) return;
    const Rect b = Bounds();
    if (!stretch_ && shown_.Opaque()) {
        DrawPixels(dc, shown_, b.left, b.top);
        return;
    }
    const RECT target =
        win32::ToRECT(stretch_ ? b : Rect{b.left, b.top, b.left + shown_.width, b.top + shown_.height});
    DrawPixelsBlended(dc, shown_, target);
}

} // namespace vt::ui
