#pragma once

// The built-in caption-button pictures, 16 x 14 pixels each, drawn by the program itself: minimize,
// maximize, restore and close, each normal and then pressed (images 0 to 7).

#include "ui/pixel_image.h"

#include <array>
#include <cstddef>

namespace vt {

class ButtonsImageList {
public:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 14;
    static constexpr std::size_t kCount = 8;

    ButtonsImageList();

    // Image n, or an empty picture past the last.
    const ui::PixelImage& Image(std::size_t n) const;

private:
    std::array<ui::PixelImage, kCount> images_;
};

} // namespace vt
