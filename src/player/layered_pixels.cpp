/*
 * Finds which pixels of a captured background were left untouched by drawing and blanks them.
 * MarkCapturedBackground must run before the drawing and ClearUnchangedBackground after it, with
 * the same buffer. A buffer whose byte count does not fit the frame makes the clearing step do
 * nothing.
 */
#include "player/layered_pixels.h"

#include <cstddef>
#include <cstring>

namespace vt {
namespace {

std::size_t BackgroundSize(const MutableFrameView& frame) {
    return static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4;
}

// Offset of pixel (x, y) in the packed copy, which keeps the frame's stored row order.
std::size_t BackgroundOffset(const MutableFrameView& frame, std::int32_t x, std::int32_t y) {
    // In a bottom-up frame 20 wide and 10 high, pixel (3, 0) is in stored row 9, at offset (9 * 20
    // + 3) * 4 = 732.
    const std::size_t stored = static_cast<std::size_t>(frame.bottomUp ? frame.height - y - 1 : y);
    return (stored * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 4;
}

} // namespace

void MarkCapturedBackground(const MutableFrameView& frame, const Rect& area,
                            std::vector<std::uint8_t>& background) {
    if (!frame.Valid()) return;
    if (background.size() != BackgroundSize(frame)) background.resize(BackgroundSize(frame));
    const Rect r = IntersectRect(area, frame.Bounds());
    const std::size_t count = static_cast<std::size_t>(r.Width());
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        std::uint8_t* pixel = frame.Row(y) + std::ptrdiff_t{r.left} * 4;
        // The mark goes into the frame and, through the copy below, into the background. A pixel
        // redrawn with another fourth byte therefore counts as changed even if its colour is the
        // same.
        for (std::size_t i = 0; i < count; ++i) pixel[i * 4 + 3] = 0xFE;
        std::memcpy(background.data() + BackgroundOffset(frame, r.left, y), pixel, count * 4);
    }
}

void ClearUnchangedBackground(const MutableFrameView& frame, const Rect& area,
                              const std::vector<std::uint8_t>& background) {
    if (!frame.Valid() || background.size() != BackgroundSize(frame)) return;
    const Rect r = IntersectRect(area, frame.Bounds());
    const std::size_t count = static_cast<std::size_t>(r.Width());
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        std::uint8_t* pixel = frame.Row(y) + std::ptrdiff_t{r.left} * 4;
        const std::uint8_t* kept = background.data() + BackgroundOffset(frame, r.left, y);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t now, before;
            // Copying through memcpy compares all four bytes at once without requiring the rows to
            // be aligned.
            std::memcpy(&now, pixel + i * 4, 4);
            std::memcpy(&before, kept + i * 4, 4);
            if (now == before) std::memset(pixel + i * 4, 0, 4);
        }
    }
}

} // namespace vt
