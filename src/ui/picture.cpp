/*
 * Moves pictures between file bytes, GDI handles and PixelImage, and draws them. Loading decodes
 * the bytes first and then copies the pixels into a DIB section, except for icons, which the
 * system builds from the checked entry. Reading an icon goes the other way, through GetDIBits, and
 * folds its mask into the alpha channel. Failures come back as an empty handle or image, and the
 * drawing functions return without drawing when given an empty image.
 */
#include "ui/picture.h"

#include "win32/dib_section.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace vt::ui {
namespace {

BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height marks the rows as top-down, matching PixelImage, where row 0 is the top
    // one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The pixels of a bitmap as a top-down 32-bit picture.
PixelImage ReadBitmapPixels(HDC dc, HBITMAP bitmap) {
    const SIZE size = BitmapSize(bitmap);
    if (size.cx < 1 || size.cy < 1) return {};
    PixelImage image(size.cx, size.cy);
    BITMAPINFO info = TopDownInfo(size.cx, size.cy);
    // GetDIBits returns the number of rows it copied; anything short of the full height counts as
    // failure, so no half-filled picture gets out.
    if (::GetDIBits(dc, bitmap, 0, static_cast<UINT>(size.cy), image.pixels.data(), &info, DIB_RGB_COLORS) !=
        size.cy)
        return {};
    return image;
}

} // namespace

UniqueBitmap BitmapFromPixels(const PixelImage& image) {
    if (image.Empty()) return {};
    void* bits = nullptr;
    UniqueBitmap bitmap(
        win32::CreateDibSection(nullptr, image.width, image.height, 32, win32::DibRows::TopDown, &bits));
    if (!bitmap || !bits) return {};
    // Rows of 32-bit pixels need no padding to reach a multiple of 4 bytes, so one copy covers the
    // whole picture.
    std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(std::uint32_t));
    ::GdiFlush();
    return bitmap;
}

UniqueBitmap LoadBitmapPicture(std::span<const std::uint8_t> bytes) {
    const std::optional<PixelImage> image = DecodeBitmapOrJpeg(bytes);
    return image ? BitmapFromPixels(*image) : UniqueBitmap{};
}

UniqueBitmap LoadBitmapFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadBitmapPicture(bytes);
}

UniqueIcon LoadIconPicture(std::span<const std::uint8_t> bytes) {
    // The entry's picture is a view into bytes, which must stay alive until the copy below is
    // made.
    const std::optional<IconEntry> entry = FirstIconEntry(bytes);
    if (!entry) return {};
    // The system reads the picture in place; it gets a copy of exactly the entry's checked bytes.
    std::vector<std::uint8_t> picture(entry->picture.begin(), entry->picture.end());
    return UniqueIcon(::CreateIconFromResourceEx(picture.data(), static_cast<DWORD>(picture.size()), TRUE,
                                                 0x00030000, entry->width, entry->height, LR_DEFAULTCOLOR));
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

PixelImage PixelsFromIcon(HICON icon) {
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return {};
    // GetIconInfo hands over new bitmaps that the caller must delete; these owners free them on
    // every return path.
    UniqueBitmap colour(info.hbmColor);
    UniqueBitmap mask(info.hbmMask);
    WindowDC screen(nullptr);
    if (!colour) {
        // A monochrome icon: the mask bitmap holds the AND mask above the XOR picture.
        PixelImage both = ReadBitmapPixels(screen.Get(), mask.Get());
        if (both.Empty() || both.height < 2) return {};
        // The mask bitmap is twice as tall as the icon. For one of 32 by 64, pixel (5, 3) takes
        // its mask from (5, 3) and its colour from (5, 35).
        PixelImage image(both.width, both.height / 2);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const bool clear = (both.At(x, y) & 0xFFFFFF) != 0;
                image.At(x, y) = clear ? 0 : (both.At(x, y + image.height) | 0xFF000000);
            }
        return image;
    }
    PixelImage image = ReadBitmapPixels(screen.Get(), colour.Get());
    if (image.Empty()) return {};
    bool ownAlpha = false;
    // Old icons leave the top byte zero everywhere. A single nonzero one means the alpha is real
    // and the mask is not needed.
    for (std::uint32_t p : image.pixels) ownAlpha = ownAlpha || (p >> 24) != 0;
    if (ownAlpha) return image;
    const PixelImage maskPixels = ReadBitmapPixels(screen.Get(), mask.Get());
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // White in the mask means transparent. If the mask cannot be read or is smaller than
            // the picture, the pixels it does not cover become opaque.
            const bool clear = !maskPixels.Empty() && y < maskPixels.height && x < maskPixels.width &&
                               (maskPixels.At(x, y) & 0xFFFFFF) != 0;
            image.At(x, y) = clear ? 0 : (image.At(x, y) | 0xFF000000);
        }
    return image;
}

void DrawPixels(HDC dc, const PixelImage& image, int x, int y) {
    if (!dc || image.Empty()) return;
    BITMAPINFO info = TopDownInfo(image.width, image.height);
    ::SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(image.width), static_cast<DWORD>(image.height), 0, 0, 0,
                        static_cast<UINT>(image.height), image.pixels.data(), &info, DIB_RGB_COLORS);
}

void DrawPixelsBlended(HDC dc, const PixelImage& image, const RECT& target) {
    if (!dc || image.Empty() || target.right <= target.left || target.bottom <= target.top) return;
    // The blend takes premultiplied pixels.
    PixelImage premultiplied = image;
    for (std::uint32_t& p : premultiplied.pixels) {
        const std::uint32_t a = p >> 24;
        // Adding 127 rounds to the nearest value: c = 200 with a = 128 gives 25727 / 255 = 100.
        // Full alpha leaves c unchanged.
        auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        p = a << 24 | scale((p >> 16) & 0xFF) << 16 | scale((p >> 8) & 0xFF) << 8 | scale(p & 0xFF);
    }
    UniqueBitmap bitmap = BitmapFromPixels(premultiplied);
    MemoryDC memory(dc);
    if (!bitmap || !memory) return;
    // Declared last, so it is destroyed before the memory DC and the bitmap; GDI does not delete a
    // bitmap that is still selected into a DC.
    SelectionRestorer selected(memory.Get(), bitmap.Get());
    // The constant alpha of 255 adds no fading, which leaves the blend to each pixel's own alpha.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // gdi32's own blend, which AlphaBlend of msimg32 forwards to: one library fewer to load at start.
    ::GdiAlphaBlend(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
                    memory.Get(), 0, 0, image.width, image.height, blend);
}

} // namespace vt::ui
