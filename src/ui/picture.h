#pragma once

#include "ui/gdi_object.h"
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

// Pictures are decoded from their file bytes, which are untrusted: every size and offset is checked
// against the bytes present, and pictures beyond kMaxPicturePixels are refused. Each loader gives an
// empty handle for data it cannot take.
inline constexpr std::uint64_t kMaxPicturePixels = 64ull * 1024 * 1024;

// A Windows bitmap file (uncompressed or bit-field coded, 1 to 32 bits per pixel) or a baseline or
// progressive JPEG, told apart by their first bytes. The result is a DIB section.
UniqueBitmap LoadBitmapPicture(std::span<const std::uint8_t> bytes);
UniqueBitmap LoadBitmapFile(const std::filesystem::path& path);

// The first picture of an icon file.
UniqueIcon LoadIconPicture(std::span<const std::uint8_t> bytes);

// The size of a bitmap; zero for a null handle.
SIZE BitmapSize(HBITMAP bitmap);

} // namespace vt::ui
