#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt::ui {

// A picture as 32-bit pixels, top row first. Each pixel is 0xAARRGGBB, which in memory is the byte
// order of a 32-bit device-independent bitmap (blue, green, red, alpha); alpha 0xFF is opaque.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    PixelImage() = default;
    PixelImage(int w, int h, std::uint32_t fill = 0)
        : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    // A picture with no pixels, as an unset picture property is.
    bool Empty() const { return width < 1 || height < 1; }

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    std::uint32_t& At(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // Whether every pixel is fully opaque, so the picture can be copied without blending.
    bool Opaque() const {
        for (std::uint32_t p : pixels)
            if ((p >> 24) != 0xFF) return false;
        return true;
    }

    friend bool operator==(const PixelImage&, const PixelImage&) = default;
};

// A pixel from its channels.
constexpr std::uint32_t Argb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | b;
}

// An opaque pixel from a Windows colour value (0x00BBGGRR), and back.
constexpr std::uint32_t PixelFromColorRef(std::uint32_t colorRef) {
    return Argb(0xFF, static_cast<std::uint8_t>(colorRef), static_cast<std::uint8_t>(colorRef >> 8),
                static_cast<std::uint8_t>(colorRef >> 16));
}
constexpr std::uint32_t ColorRefFromPixel(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

} // namespace vt::ui
