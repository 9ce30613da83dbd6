/*
 * Moves text from a scratch bitmap into the frame as opaque pixels, with helpers for DIB row
 * order.
 */
#include "player/render/text_alpha.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vt {

void CopyTextPixels(const FrameView& scratch, const MutableFrameView& target) {
    if (!scratch.Valid() || !target.Valid()) return;
    const std::int32_t width = std::min(scratch.width, target.width);
    const std::int32_t height = std::min(scratch.height, target.height);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* from = scratch.Row(y);
        std::uint8_t* to = target.Row(y);
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t v;
            std::memcpy(&v, from + std::ptrdiff_t{x} * 4, 4);
            // White text is still copied: drawing zeroes its alpha, so it reads 0x00FFFFFF and not
            // the fill value.
            if (v == 0xFFFFFFFFu) continue;
            std::memcpy(to + std::ptrdiff_t{x} * 4, &v, 4);
            to[std::ptrdiff_t{x} * 4 + 3] = 0xFF;
        }
    }
}

std::int32_t ScratchBitmapHeight(std::int32_t selectedHeight, std::int32_t dibOrientation) {
    // The absolute value of INT32_MIN does not fit, so that height becomes INT32_MAX, which can
    // also be negated.
    const std::int32_t rows = selectedHeight == INT32_MIN ? INT32_MAX : std::abs(selectedHeight);
    return dibOrientation < 0 ? -rows : rows;
}

std::int32_t DibStoredRow(std::int32_t y, std::int32_t height, std::int32_t dibOrientation) {
    if (y < 0 || y >= height) return -1;
    // Bottom-up storage flips the rows: with height 10, row 0 is stored at 9.
    return dibOrientation == 1 ? height - y - 1 : y;
}

} // namespace vt
