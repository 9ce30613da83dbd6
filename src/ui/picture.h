#pragma once

#include "ui/gdi_object.h"
#include "ui/picture_decode.h"
#include "ui/pixel_image.h"
#include "win32/unique_handle.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <windows.h>

namespace vt::ui {

struct IconHandleTraits {
    using Handle = HICON;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DestroyIcon(h); }
};
using UniqueIcon = win32::UniqueResource<IconHandleTraits>;

struct CursorHandleTraits {
    using Handle = HCURSOR;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DestroyCursor(h); }
};
using UniqueCursor = win32::UniqueResource<CursorHandleTraits>;

// A Windows bitmap file or a JPEG (see DecodeBitmapOrJpeg) as a top-down 32-bit DIB section; an
// empty handle for data that cannot be decoded.
UniqueBitmap LoadBitmapPicture(std::span<const std::uint8_t> bytes);
UniqueBitmap LoadBitmapFile(const std::filesystem::path& path);

// The first picture of an icon file (PNG pictures included, which the system decodes).
UniqueIcon LoadIconPicture(std::span<const std::uint8_t> bytes);

// The size of a bitmap; zero for a null handle.
SIZE BitmapSize(HBITMAP bitmap);

// A top-down 32-bit DIB section holding the image's pixels.
UniqueBitmap BitmapFromPixels(const PixelImage& image);

// An icon's picture with its transparency in the alpha channel; empty when the icon cannot be read.
PixelImage PixelsFromIcon(HICON icon);

// Copies the image into dc at (x, y), unscaled and without blending (alpha is ignored).
void DrawPixels(HDC dc, const PixelImage& image, int x, int y);
// Draws the image scaled into target, blended by its alpha channel.
void DrawPixelsBlended(HDC dc, const PixelImage& image, const RECT& target);

} // namespace vt::ui
