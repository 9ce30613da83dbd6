#pragma once

// The shape of a painted picture for a window region: every maximal run of pixels that are not of the
// transparent colours becomes a rectangle one row high, the rows scanned from the top. The rectangles
// are handed on in batches, each with its own bounding rectangle, so the region is built from pieces
// of bounded size.

#include "base/geometry.h"
#include "ui/pixel_image.h"
#include "window/skin/form_edge_rules.h"

#include <cstddef>
#include <functional>
#include <span>

namespace vt {

inline constexpr std::size_t kRegionBatchRects = 2000;

// Calls batch for every kRegionBatchRects rectangles collected and once more for the rest (not at all
// for a picture without any pixel kept). The rectangles are in the picture's coordinates.
void ForEachRegionBatch(const ui::PixelImage& picture, const TransparentRanges& transparent,
                        const std::function<void(std::span<const Rect> rects, const Rect& bounds)>& batch,
                        std::size_t batchRects = kRegionBatchRects);

} // namespace vt
