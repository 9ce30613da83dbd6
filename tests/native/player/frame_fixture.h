#pragma once

#include "player/render/frame_view.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vt {

// A small 32-bit frame drawn from text rows, top row first: '.' is a transparent pixel (0),
// '#' a solid one (0xFF102030), '+' one of alpha 1. Stored bottom-up with padding after each row
// so that wrong row arithmetic shows.
class FrameFixture {
public:
    explicit FrameFixture(const std::vector<std::string>& rows, bool bottomUp = true)
        : width_(rows.empty() ? 0 : static_cast<std::int32_t>(rows[0].size())),
          height_(static_cast<std::int32_t>(rows.size())), stride_(width_ * 4 + 8), bottomUp_(bottomUp),
          bytes_(static_cast<std::size_t>(stride_ * height_), 0xEE) {
        for (std::int32_t y = 0; y < height_; ++y)
            for (std::int32_t x = 0; x < width_; ++x) {
                const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                Set(x, y, c == '#' ? 0xFF102030u : c == '+' ? 0x01000000u : 0u);
            }
    }
    MutableFrameView View() { return {bytes_.data(), width_, height_, stride_, bottomUp_}; }
    std::uint32_t Get(std::int32_t x, std::int32_t y) {
        std::uint32_t v;
        std::memcpy(&v, View().Row(y) + x * 4, 4);
        return v;
    }
    void Set(std::int32_t x, std::int32_t y, std::uint32_t v) { std::memcpy(View().Row(y) + x * 4, &v, 4); }

private:
    std::int32_t width_, height_;
    std::ptrdiff_t stride_;
    bool bottomUp_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace vt
