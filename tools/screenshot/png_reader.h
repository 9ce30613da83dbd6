#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vt::png {

// An 8-bit RGBA picture, rows top-down.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB
};

// Decodes a non-interlaced PNG of 8 bits per channel (grey, RGB, palette, grey+alpha, RGBA).
// nullopt, with error set, for anything else or damaged data.
std::optional<Picture> ReadPng(std::span<const std::uint8_t> bytes, std::string& error);

} // namespace vt::png
