#include "player/render/region_from_alpha.h"

#include "base/bytes.h"

#include <cstring>

namespace vt {

namespace {

// First x from `x` on whose pixel has a non-zero alpha byte, or `end`. Skips four transparent
// pixels at a time, the common case outside the movie's shape.
std::int32_t SkipTransparent(const std::uint8_t* row, std::int32_t x, std::int32_t end) {
    while (end - x >= 4) {
        std::uint64_t a, b;
        std::memcpy(&a, row + std::ptrdiff_t{x} * 4, 8);
        std::memcpy(&b, row + std::ptrdiff_t{x} * 4 + 8, 8);
        if (((a | b) & kAlphaOfTwoPixels) != 0) break;
        x += 4;
    }
    while (x < end && row[std::ptrdiff_t{x} * 4 + 3] == 0) ++x;
    return x;
}

// First x from `x` on whose pixel is transparent, or `end`.
std::int32_t SkipSolid(const std::uint8_t* row, std::int32_t x, std::int32_t end) {
    const std::uint8_t* alpha = row + 3;
    while (end - x >= 4) {
        const std::uint8_t* p = alpha + std::ptrdiff_t{x} * 4;
        if ((p[0] == 0) | (p[4] == 0) | (p[8] == 0) | (p[12] == 0)) break;
        x += 4;
    }
    while (x < end && alpha[std::ptrdiff_t{x} * 4] != 0) ++x;
    return x;
}

// Whether the row's rectangles, from rowStart to the end, span the same columns as the band's.
bool SameRuns(const std::vector<Rect>& rects, std::size_t bandStart, std::size_t bandEnd,
              std::size_t rowStart) {
    if (rects.size() - rowStart != bandEnd - bandStart) return false;
    for (std::size_t i = 0; i < bandEnd - bandStart; ++i) {
        const Rect& above = rects[bandStart + i];
        const Rect& row = rects[rowStart + i];
        if (above.left != row.left || above.right != row.right) return false;
    }
    return true;
}

} // namespace

bool RegionFromAlpha(const FrameView& frame, const Rect* clip, RegionRects& out) {
    out.rects.clear();
    out.bounds = {};
    if (frame.width > kRegionMaxWidth) return false;
    if (!frame.Valid()) return true;
    Rect work = frame.Bounds();
    if (clip) work = IntersectRect(work, *clip);
    if (work.Empty()) return true;
    const std::int32_t dx = clip ? -clip->left : 0;
    const std::int32_t dy = clip ? -clip->top : 0;

    Rect box{work.right, work.bottom, work.left, work.top};
    // The rows of the band the last row with runs belongs to: out.rects[bandStart, bandEnd), all of
    // them ending at bandBottom.
    std::size_t bandStart = 0, bandEnd = 0;
    std::int32_t bandBottom = 0;
    for (std::int32_t y = work.top; y < work.bottom; ++y) {
        const std::size_t rowStart = out.rects.size();
        // The alpha byte is the fourth of each pixel; a solid pixel's 32-bit value is at least
        // 0x01000000.
        const std::uint8_t* row = frame.Row(y);
        std::int32_t x = work.left;
        bool rowHasRun = false;
        while (x < work.right) {
            x = SkipTransparent(row, x, work.right);
            if (x == work.right) break;
            const std::int32_t start = x;
            x = SkipSolid(row, x, work.right);
            out.rects.push_back({start + dx, y + dy, x + dx, y + 1 + dy});
            if (start < box.left) box.left = start;
            if (x > box.right) box.right = x;
            rowHasRun = true;
        }
        if (!rowHasRun) continue;
        if (y < box.top) box.top = y;
        box.bottom = y + 1;
        if (SameRuns(out.rects, bandStart, bandEnd, rowStart) && bandBottom == y + dy) {
            // The row repeats the one above: the band grows instead of the rectangle count.
            out.rects.resize(rowStart);
            for (std::size_t i = bandStart; i < bandEnd; ++i) ++out.rects[i].bottom;
            ++bandBottom;
        } else {
            bandStart = rowStart;
            bandEnd = out.rects.size();
            bandBottom = y + 1 + dy;
        }
    }
    if (!out.rects.empty()) out.bounds = box;
    return true;
}

void BuildRegionData(const std::vector<Rect>& rects, std::vector<std::uint8_t>& out) {
    constexpr std::size_t kHeaderSize = 32;
    out.resize(kHeaderSize + rects.size() * 16);
    std::span<std::uint8_t> bytes(out);
    Rect bound;
    for (const Rect& r : rects) bound = UnionRect(bound, r);
    StoreU32(bytes, 0, kHeaderSize);
    StoreU32(bytes, 4, 1); // rectangles
    StoreU32(bytes, 8, static_cast<std::uint32_t>(rects.size()));
    StoreU32(bytes, 12, 0);
    std::size_t at = 16;
    auto store = [&](const Rect& r) {
        StoreU32(bytes, at, static_cast<std::uint32_t>(r.left));
        StoreU32(bytes, at + 4, static_cast<std::uint32_t>(r.top));
        StoreU32(bytes, at + 8, static_cast<std::uint32_t>(r.right));
        StoreU32(bytes, at + 12, static_cast<std::uint32_t>(r.bottom));
        at += 16;
    };
    store(bound);
    for (const Rect& r : rects) store(r);
}

} // namespace vt
