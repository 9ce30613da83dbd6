#include "player/render/layered_pixels.h"

#include <cstddef>
#include <cstring>

namespace vt {
namespace {

// The mark 0xFE in the alpha bytes of two pixels.
constexpr std::uint64_t kMarkedAlpha =
    std::endian::native == std::endian::little ? 0xFE000000FE000000ull : 0x000000FE000000FEull;

std::size_t BackgroundSize(const MutableFrameView& frame) {
    return static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4;
}

// Offset of pixel (x, y) in the packed copy, which keeps the frame's stored row order.
std::size_t BackgroundOffset(const MutableFrameView& frame, std::int32_t x, std::int32_t y) {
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
        std::uint8_t* kept = background.data() + BackgroundOffset(frame, r.left, y);
        std::size_t i = 0;
        for (; i + 2 <= count; i += 2) {
            std::uint64_t two;
            std::memcpy(&two, pixel + i * 4, 8);
            two = (two & ~kAlphaOfTwoPixels) | kMarkedAlpha;
            std::memcpy(pixel + i * 4, &two, 8);
            std::memcpy(kept + i * 4, &two, 8);
        }
        if (i < count) {
            pixel[i * 4 + 3] = 0xFE;
            std::memcpy(kept + i * 4, pixel + i * 4, 4);
        }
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
        std::size_t i = 0;
        // Two pixels at a time: most of a frame is left as it was.
        for (; i + 2 <= count; i += 2) {
            std::uint64_t now, before;
            std::memcpy(&now, pixel + i * 4, 8);
            std::memcpy(&before, kept + i * 4, 8);
            if (now == before) {
                std::memset(pixel + i * 4, 0, 8);
                continue;
            }
            for (std::size_t j = i; j < i + 2; ++j)
                if (std::memcmp(pixel + j * 4, kept + j * 4, 4) == 0) std::memset(pixel + j * 4, 0, 4);
        }
        if (i < count && std::memcmp(pixel + i * 4, kept + i * 4, 4) == 0) std::memset(pixel + i * 4, 0, 4);
    }
}

} // namespace vt
