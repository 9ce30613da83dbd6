#pragma once

// A picture whose every pixel tells which picture it belongs to and where it lies in it (tag in red,
// x in green, y in blue), so that a pixel painted from it, read back anywhere, names its source.

#include "ui/pixel_image.h"

#include <cstdint>

namespace vt::test {

inline ui::PixelImage Numbered(int width, int height, std::uint8_t tag) {
    ui::PixelImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = ui::Argb(0xFF, tag, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    return image;
}

} // namespace vt::test
