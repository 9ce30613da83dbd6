/*
 * Computes the skinned border's geometry and transparent colours from plain numbers, without
 * touching a window or drawing. The functions share no state: each takes its sizes or colours as
 * arguments and returns a value. The corner zone feeds the hit test, where it sets how far along
 * an edge a corner still answers.
 */
#include "window/skin/form_edge_rules.h"

#include <algorithm>

namespace vt {

bool EdgeBorderValid(const EdgePictureSizes& s, bool ownerIsForm) {
    return s.edgeTop.height > 0 && s.edgeTop.height == s.cornerTop.height && s.edgeBottom.height > 0 &&
           s.edgeBottom.height == s.cornerBottom.height && s.edgeSide.width > 0 && ownerIsForm;
}

Rect EdgeInnerRect(const EdgePictureSizes& s, Size client) {
    // The last two values are edge positions, not sizes: sides 5 wide in a client 400 wide give
    // left 5 and right 395.
    return {s.edgeSide.width, s.edgeTop.height, client.width - s.edgeSide.width,
            client.height - s.edgeBottom.height};
}

int CornerZoneFor(int sizingWidth) {
    const int zone = 2 * sizingWidth;
    // The doubled width is even, so 39 never arises: a width of 19 gives 38 and is raised to 40,
    // while 20 gives 40 by itself.
    return zone < 39 ? 40 : zone;
}

int EdgeHitTest(const EdgeHitTestInput& in) {
    const int x = in.point.x;
    const int y = in.point.y;
    const int w = in.window.width;
    const int h = in.window.height;
    const int s = in.sizingWidth;
    const int c = in.cornerZone;
    if (x < 0 || y < 0 || x >= w || y >= h) return hit::kNowhere;

    int code = hit::kClient;
    // Tested first, so where corner zones overlap in a small window the bottom right corner wins.
    if ((x >= w - s && y >= h - c) || (x >= w - c && y >= h - s))
        code = hit::kBottomRight;
    else if ((x < s && y < c) || (x < c && y < s))
        code = hit::kTopLeft;
    else if ((x >= w - s && y < c) || (x >= w - c && y < s))
        code = hit::kTopRight;
    else if ((x < s && y >= h - c) || (x < c && y >= h - s))
        code = hit::kBottomLeft;
    else if (x < s)
        code = hit::kLeft;
    else if (x >= w - s)
        code = hit::kRight;
    else if (y < s)
        code = hit::kTop;
    else if (y >= h - s)
        code = hit::kBottom;
    else
        return y >= in.edgeTopHeight || in.enabledControlAtPoint ? hit::kClient : hit::kCaption;
    // The interior has already returned above, so a maximized window can still answer kCaption in
    // its top strip.
    return in.maximized ? hit::kClient : code;
}

std::vector<EdgeDraw> PlanEdgePaint(const EdgePaintInput& in) {
    std::vector<EdgeDraw> plan;
    const EdgePictureSizes& p = in.pictures;
    const int cw = in.client.width;
    const int ch = in.client.height;
    if (in.background && in.backgroundStrip.height > 0) {
        const int rows = in.formHeight / in.backgroundStrip.height;
        // The inclusive bound covers the remainder: height 100 with strips of 30 gives 3 rows by
        // division and strips at offsets 0, 30, 60 and 90.
        for (int i = 0; i <= rows; ++i)
            plan.push_back({EdgePiece::BackgroundStrip,
                            {p.edgeSide.width, p.cornerTop.height + i * in.backgroundStrip.height}});
    }
    plan.push_back({EdgePiece::TopStrip, {p.cornerTop.width, 0}});
    plan.push_back({EdgePiece::CornerTop, {0, 0}});
    plan.push_back({EdgePiece::MirroredTopCorner, {cw - p.cornerTop.width, 0}});
    plan.push_back({EdgePiece::LeftStrip, {0, p.cornerTop.height}});
    plan.push_back({EdgePiece::RightStrip, {cw - in.rightStrip.width, p.cornerTop.height}});
    plan.push_back({EdgePiece::CornerBottom, {0, ch - p.cornerBottom.height}});
    plan.push_back(
        {EdgePiece::MirroredBottomCorner, {cw - p.cornerBottom.width, ch - p.cornerBottom.height}});
    plan.push_back({EdgePiece::BottomStrip, {p.cornerBottom.width, ch - in.bottomStrip.height}});
    return plan;
}

bool TransparentRanges::Contains(std::uint32_t pixel) const {
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return r >= red.low && r <= red.high && g >= green.low && g <= green.high && b >= blue.low &&
           b <= blue.high;
}

TransparentRanges TransparentRangesFor(std::uint32_t colorRef, std::uint32_t toleranceRef) {
    auto range = [](std::uint32_t v, std::uint32_t t) {
        const int value = static_cast<int>(v & 0xFF);
        const int tolerance = static_cast<int>(t & 0xFF);
        // An odd tolerance reaches one further upwards: 100 with 5 gives 98 to 103. Clamping turns
        // 250 with 20 into 240 to 255.
        return ChannelRange{std::max(0, value - tolerance / 2), std::min(255, value + (tolerance + 1) / 2)};
    };
    // Red is the lowest byte here but sits in bits 16 to 23 of the pixels Contains tests.
    return {range(colorRef, toleranceRef), range(colorRef >> 8, toleranceRef >> 8),
            range(colorRef >> 16, toleranceRef >> 16)};
}

} // namespace vt
