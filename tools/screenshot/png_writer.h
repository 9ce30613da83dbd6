#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vt::png {

// An 8-bit RGB picture: rows top-down, three bytes per pixel in the order red, green, blue.
struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;
};

// Repacks 32-bit pixels as the screen hands them out (bytes blue, green, red, unused; rows top-down,
// strideBytes apart) into an RgbImage. Throws std::invalid_argument when the bytes do not cover the
// picture.
RgbImage RgbFromBgrx(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                     std::size_t strideBytes);

// The whole PNG file: signature, IHDR (8-bit truecolour, no interlace), one IDAT of the deflated
// rows (each with filter type 0), IEND. Throws std::invalid_argument for an empty picture or one
// whose bytes do not match its size, std::runtime_error when deflating fails.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);

} // namespace vt::png
