/*
 * Creates a bitmap with directly reachable pixels, checking the size first, and gives the caller
 * either both the bitmap and its pixel pointer or neither.
 */
#include "win32/dib_section.h"

#include <cstdint>

namespace vt::win32 {

HBITMAP CreateDibSection(HDC dc, int width, int height, WORD bitCount, DibRows rows, void** bits) {
    void* ignored = nullptr;
    // bits may be null; the local pointer then takes the address, so the code below can write to
    // *out in either case.
    void** out = bits ? bits : &ignored;
    *out = nullptr;
    if (width <= 0 || height <= 0 || bitCount == 0 || bitCount > 32) return nullptr;
    // Rows are padded to whole 32-bit words.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    // Computed in 64 bits so that the product does not wrap: 30000 x 30000 at 32 bits needs
    // 3,600,000,000 bytes and is refused.
    if (stride * static_cast<std::uint64_t>(height) > 0x7FFFFFFFull) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height tells Windows that the top row comes first in memory.
    info.bmiHeader.biHeight = rows == DibRows::TopDown ? -height : height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, out, nullptr, 0);
    if (bitmap && !*out) {
        ::DeleteObject(bitmap);
        return nullptr;
    }
    if (!bitmap) *out = nullptr;
    return bitmap;
}

} // namespace vt::win32
