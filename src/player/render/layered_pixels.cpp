#include "player/render/layered_pixels.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace vt {
namespace {

// Four pixels as one value; the compiler gives it the machine's vector registers where there are
// some and plain words where there are none, so each pass is one load, a few operations and a store
// per four pixels, without branches.
using FourPixels = std::int32_t __attribute__((vector_size(16)));
constexpr std::size_t kFour = 4;

constexpr std::uint32_t kAlpha = std::endian::native == std::endian::little ? 0xFF000000u : 0x000000FFu;
constexpr std::uint32_t kMarked = std::endian::native == std::endian::little ? 0xFE000000u : 0x000000FEu;
constexpr auto kColour = static_cast<std::int32_t>(~kAlpha);
constexpr auto kMark = static_cast<std::int32_t>(kMarked);
constexpr FourPixels kColourOfFour = {kColour, kColour, kColour, kColour};
constexpr FourPixels kMarkOfFour = {kMark, kMark, kMark, kMark};

std::size_t BackgroundSize(const MutableFrameView& frame) {
    return static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4;
}

// Offset of pixel (x, y) in the packed copy, which keeps the frame's stored row order.
std::size_t BackgroundOffset(const MutableFrameView& frame, std::int32_t x, std::int32_t y) {
    const std::size_t stored = static_cast<std::size_t>(frame.bottomUp ? frame.height - y - 1 : y);
    return (stored * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 4;
}

// The row passes are inlined into the area passes, so that each area pass is compiled as a whole
// for the instruction set it is built for.
#define VT_PIXEL_PASS [[gnu::always_inline]] inline

VT_PIXEL_PASS void MarkRow(std::uint8_t* pixel, std::uint8_t* kept, std::size_t count) {
    std::size_t i = 0;
    for (; i + kFour <= count; i += kFour) {
        FourPixels four;
        std::memcpy(&four, pixel + i * 4, sizeof four);
        four = (four & kColourOfFour) | kMarkOfFour;
        std::memcpy(pixel + i * 4, &four, sizeof four);
        std::memcpy(kept + i * 4, &four, sizeof four);
    }
    for (; i < count; ++i) {
        std::uint32_t one;
        std::memcpy(&one, pixel + i * 4, 4);
        one = (one & ~kAlpha) | kMarked;
        std::memcpy(pixel + i * 4, &one, 4);
        std::memcpy(kept + i * 4, &one, 4);
    }
}

VT_PIXEL_PASS void ClearRow(std::uint8_t* pixel, const std::uint8_t* kept, std::size_t count) {
    std::size_t i = 0;
    for (; i + kFour <= count; i += kFour) {
        FourPixels now, before;
        std::memcpy(&now, pixel + i * 4, sizeof now);
        std::memcpy(&before, kept + i * 4, sizeof before);
        // The comparison gives all ones in each pixel that equals its copy.
        now &= ~(now == before);
        std::memcpy(pixel + i * 4, &now, sizeof now);
    }
    for (; i < count; ++i)
        if (std::memcmp(pixel + i * 4, kept + i * 4, 4) == 0) std::memset(pixel + i * 4, 0, 4);
}

// Row k of r in the order the rows are stored, so that both passes walk the frame and its copy
// forwards through memory, as the processor's prefetching expects.
std::int32_t StoredRow(const MutableFrameView& frame, const Rect& r, std::int32_t k) {
    return frame.bottomUp ? r.bottom - 1 - k : r.top + k;
}

VT_PIXEL_PASS void MarkArea(const MutableFrameView& frame, const Rect& r, std::uint8_t* background) {
    const auto count = static_cast<std::size_t>(r.Width());
    for (std::int32_t k = 0; k < r.Height(); ++k) {
        const std::int32_t y = StoredRow(frame, r, k);
        MarkRow(frame.Row(y) + std::ptrdiff_t{r.left} * 4, background + BackgroundOffset(frame, r.left, y),
                count);
    }
}

VT_PIXEL_PASS void ClearArea(const MutableFrameView& frame, const Rect& r, const std::uint8_t* background) {
    const auto count = static_cast<std::size_t>(r.Width());
    for (std::int32_t k = 0; k < r.Height(); ++k) {
        const std::int32_t y = StoredRow(frame, r, k);
        ClearRow(frame.Row(y) + std::ptrdiff_t{r.left} * 4, background + BackgroundOffset(frame, r.left, y),
                 count);
    }
}

void MarkAreaPlain(const MutableFrameView& frame, const Rect& r, std::uint8_t* background) {
    MarkArea(frame, r, background);
}
void ClearAreaPlain(const MutableFrameView& frame, const Rect& r, const std::uint8_t* background) {
    ClearArea(frame, r, background);
}

#if defined(__GNUC__) && defined(__i386__) && !defined(__SSE2__)
// A 32-bit build for processors without SSE2 also carries the passes compiled for SSE2 and takes
// them where the processor has it, which nearly every one running it does.
[[gnu::target("sse2")]] void MarkAreaSse2(const MutableFrameView& frame, const Rect& r,
                                          std::uint8_t* background) {
    MarkArea(frame, r, background);
}
[[gnu::target("sse2")]] void ClearAreaSse2(const MutableFrameView& frame, const Rect& r,
                                           const std::uint8_t* background) {
    ClearArea(frame, r, background);
}
bool HasSse2() {
    static const bool has = __builtin_cpu_supports("sse2");
    return has;
}
#else
constexpr auto MarkAreaSse2 = MarkAreaPlain;
constexpr auto ClearAreaSse2 = ClearAreaPlain;
constexpr bool HasSse2() {
    return false;
}
#endif

} // namespace

void MarkCapturedBackground(const MutableFrameView& frame, const Rect& area,
                            std::vector<std::uint8_t>& background) {
    if (!frame.Valid()) return;
    if (background.size() != BackgroundSize(frame)) background.resize(BackgroundSize(frame));
    const Rect r = IntersectRect(area, frame.Bounds());
    if (r.Width() <= 0 || r.Height() <= 0) return;
    (HasSse2() ? MarkAreaSse2 : MarkAreaPlain)(frame, r, background.data());
}

void ClearUnchangedBackground(const MutableFrameView& frame, const Rect& area,
                              const std::vector<std::uint8_t>& background) {
    if (!frame.Valid() || background.size() != BackgroundSize(frame)) return;
    const Rect r = IntersectRect(area, frame.Bounds());
    if (r.Width() <= 0 || r.Height() <= 0) return;
    (HasSse2() ? ClearAreaSse2 : ClearAreaPlain)(frame, r, background.data());
}

} // namespace vt
