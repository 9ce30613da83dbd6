#pragma once

#include "base/geometry.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace vt {

// A view of a 32-bit frame (blue, green, red, alpha per pixel) owned by someone else, such as the
// pixels of a DIB section. Row y counts from the top of the picture; in a bottom-up frame (a DIB
// with positive height) it is stored at (height - y - 1) x stride from the start.
template <typename Byte> struct BasicFrameView {
    Byte* bits = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::ptrdiff_t stride = 0; // bytes from one stored row to the next, at least width x 4
    bool bottomUp = true;

    Byte* Row(std::int32_t y) const {
        const std::ptrdiff_t stored = bottomUp ? height - y - 1 : y;
        return bits + stored * stride;
    }
    Rect Bounds() const { return {0, 0, width, height}; }
    bool Valid() const {
        return bits != nullptr && width > 0 && height > 0 && stride >= std::ptrdiff_t{width} * 4;
    }
};

// The alpha bytes of two neighbouring pixels read as one 64-bit word, for passes that take two
// pixels at a time.
constexpr std::uint64_t kAlphaOfTwoPixels =
    std::endian::native == std::endian::little ? 0xFF000000FF000000ull : 0x000000FF000000FFull;

using FrameView = BasicFrameView<const std::uint8_t>;
using MutableFrameView = BasicFrameView<std::uint8_t>;

inline FrameView AsConst(const MutableFrameView& f) {
    return {f.bits, f.width, f.height, f.stride, f.bottomUp};
}

} // namespace vt
