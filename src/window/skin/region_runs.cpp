/*
 * Scans a picture row by row for runs of kept pixels and hands them to a callback in batches.
 */
#include "window/skin/region_runs.h"

#include <vector>

namespace vt {

void ForEachRegionBatch(const ui::PixelImage& picture, const TransparentRanges& transparent,
                        const std::function<void(std::span<const Rect>, const Rect&)>& batch,
                        std::size_t batchRects) {
    // A batch size of 0 would never match the count after a push, leaving all runs in one
    // unbounded batch.
    if (batchRects == 0) batchRects = kRegionBatchRects;
    // Room for 100 rectangles at first, 100 more each time it fills.
    constexpr std::size_t kGrowth = 100;
    std::vector<Rect> rects;
    rects.reserve(kGrowth);
    Rect bounds;
    auto flush = [&] {
        if (rects.empty()) return;
        // The span points into the reused vector, so the callback must copy what it wants to keep.
        batch(rects, bounds);
        rects.clear();
        bounds = {};
    };
    for (int y = 0; y < picture.height; ++y) {
        int x = 0;
        while (x < picture.width) {
            while (x < picture.width && transparent.Contains(picture.At(x, y))) ++x;
            if (x >= picture.width) break;
            const int start = x;
            while (x < picture.width && !transparent.Contains(picture.At(x, y))) ++x;
            if (rects.size() == rects.capacity()) rects.reserve(rects.capacity() + kGrowth);
            // Right and bottom are exclusive: pixels 3 to 6 of row 2 give {3, 2, 7, 3}.
            const Rect run{start, y, x, y + 1};
            rects.push_back(run);
            bounds = UnionRect(bounds, run);
            if (rects.size() == batchRects) flush();
        }
    }
    flush();
}

} // namespace vt
