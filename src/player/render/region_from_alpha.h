#pragma once

#include "base/geometry.h"
#include "player/render/frame_view.h"

#include <cstdint>
#include <vector>

namespace vt {

// Frames wider than this get no region at all; the window then shows whole, as a rectangle.
constexpr std::int32_t kRegionMaxWidth = 4096;

// The shape of one frame as rectangles, ready to become a window region.
struct RegionRects {
    std::vector<Rect> rects;
    // Bounding box of the solid pixels in frame coordinates; (0, 0, 0, 0) when there are none.
    Rect bounds;
};

// Finds the solid pixels of a frame (alpha byte not zero) row by row: each maximal run [x1, x2) in
// row y is the rectangle (x1, y, x2, y + 1), and a row whose runs repeat those of the row above
// makes the rectangles above one row taller instead, so the list comes in bands sorted by top, then
// left, as the system keeps regions, and is as short as the shape allows (the cost of setting a
// window region grows with it). With a clip only the pixels inside it count and
// the rectangles are given relative to the clip's top-left corner, which is where the window's
// origin lies in the frame. `out` is cleared and refilled, so a caller that keeps it between
// frames reuses its memory. Returns false, with `out` empty, when the frame is wider than
// kRegionMaxWidth and no region should be made; an empty list means an empty region.
bool RegionFromAlpha(const FrameView& frame, const Rect* clip, RegionRects& out);

// Region data as the system's region constructor takes it: a 32-byte header (its size, the
// rectangle type 1, the count, a size of 0 and the bounding box) followed by the rectangles as four
// little-endian 32-bit values each. `out` is overwritten, keeping its memory.
void BuildRegionData(const std::vector<Rect>& rects, std::vector<std::uint8_t>& out);

} // namespace vt
