#pragma once

// Decoding the three kinds of picture the engine takes from outside (Windows bitmaps, JPEG and icon
// files) into pixels. The bytes are untrusted: every size and offset is checked against the bytes
// present, and a picture with more pixels than the limit is refused. A decoder gives nothing for
// data it cannot take.

#include "ui/pixel_image.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vt::ui {

inline constexpr std::uint64_t kMaxPicturePixels = 64ull * 1024 * 1024;

// A Windows bitmap file ("BM", an info header of 40 bytes or more; 1, 4, 8, 16, 24 or 32 bits per
// pixel, uncompressed or, for 16 and 32 bits, coded by bit fields). Every pixel comes out opaque.
std::optional<PixelImage> DecodeBmp(std::span<const std::uint8_t> bytes,
                                    std::uint64_t maxPixels = kMaxPicturePixels);

// A baseline or progressive JPEG file, colour or grey. Every pixel comes out opaque.
std::optional<PixelImage> DecodeJpeg(std::span<const std::uint8_t> bytes,
                                     std::uint64_t maxPixels = kMaxPicturePixels);

// A bitmap or a JPEG file, told apart by their first bytes.
std::optional<PixelImage> DecodeBitmapOrJpeg(std::span<const std::uint8_t> bytes,
                                             std::uint64_t maxPixels = kMaxPicturePixels);

// The first picture of an icon file, as the directory gives it.
struct IconEntry {
    int width = 0; // from the directory; 0 there means 256
    int height = 0;
    std::span<const std::uint8_t> picture; // the entry's bytes: a device-independent bitmap or PNG
    bool png = false;
};
// The first entry of an icon file whose bytes lie inside the file and, for a bitmap entry, hold every
// pixel and mask row its header promises.
std::optional<IconEntry> FirstIconEntry(std::span<const std::uint8_t> bytes);

// The first picture of an icon file, its transparency taken from the alpha channel of a 32-bit
// picture that has one and from the mask otherwise. Pictures stored as PNG are not decoded here.
std::optional<PixelImage> DecodeIcon(std::span<const std::uint8_t> bytes,
                                     std::uint64_t maxPixels = kMaxPicturePixels);

} // namespace vt::ui
