#pragma once

// Writing pictures as the files the decoders read: Windows bitmaps, icons and JPEG. The builder and
// the tests make their pictures with these.

#include "ui/pixel_image.h"

#include <cstdint>
#include <vector>

namespace vt::ui {

// A bottom-up Windows bitmap file of 24 bits per pixel (alpha dropped) or 32 (alpha kept).
std::vector<std::uint8_t> EncodeBmp(const PixelImage& image, int bitCount = 24);

// An icon file with one 32-bit picture; pixels with alpha 0 are also marked clear in its mask.
std::vector<std::uint8_t> EncodeIcon(const PixelImage& image);

// A baseline JPEG file of the image's colours.
std::vector<std::uint8_t> EncodeJpeg(const PixelImage& image, int quality = 95);

} // namespace vt::ui
