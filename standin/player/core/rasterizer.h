#pragma once

#include "standin/player/core/runtime.h"

#include <cstdint>
#include <vector>

namespace standin {

// A straight edge in pixel coordinates; winding is +1 or -1 for the non-zero rule.
struct PixelEdge {
    double x0, y0, x1, y1;
    int winding;
};

enum class FillRule { EvenOdd, NonZero };

// Fills the area the edges enclose with one colour (ARGB; alpha below 0xFF blends over what is
// there). A pixel is inside when its centre is. Painted pixels get alpha 0xFF; others are untouched.
// clip must lie within the surface.
void FillEdges(std::vector<PixelEdge> edges, FillRule rule, std::uint32_t argb, Surface& surface,
               const PixelRect& clip);

// Fills rect (within the surface) with an opaque colour.
void FillRect(Surface& surface, const PixelRect& rect, std::uint32_t rgb);

} // namespace standin
