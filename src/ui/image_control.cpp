/*
 * Paints a borrowed bitmap, unscaled, by way of a temporary memory device context.
 */
#include "ui/image_control.h"

#include "ui/gdi_object.h"

namespace vt::ui {

void ImageControl::SetBitmap(HBITMAP bitmap) {
    bitmap_ = bitmap;
    if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

void ImageControl::Paint(HDC dc, const RECT&) {
    DrawBitmap(dc, bitmap_);
}

void DrawBitmap(HDC dc, HBITMAP bitmap) {
    if (!bitmap) return;
    BITMAP info{};
    if (!::GetObjectW(bitmap, sizeof info, &info)) return;
    MemoryDC source(dc);
    SelectionRestorer selected(source.Get(), bitmap);
    // A bitmap can be selected into only one device context at a time; while another holds it,
    // nothing is drawn.
    if (!selected) return;
    ::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source.Get(), 0, 0, SRCCOPY);
}

} // namespace vt::ui
