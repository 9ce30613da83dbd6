/*
 * Works out where the player sits in the content area and what is left around it. PlanSizePlayer
 * takes a request through KeepAspectSize, SizeInTwips and CentreInArea, and remembers the last
 * size asked for in a variable its caller owns. PlayerDrawBounds and BlackBars serve drawing.
 */
#include "player/host/player_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vt {

Rect PlayerDrawBounds(const Rect& area, Size player, bool centre) {
    return centre ? CentreInArea(player, area) : area;
}

std::vector<Rect> BlackBars(const Rect& area, const Rect& bounds) {
    std::vector<Rect> bars;
    if (area.Empty()) return bars;
    // The grid the player's rectangle cuts the area into; the middle cell is the player.
    const std::int32_t xs[] = {area.left, std::clamp(bounds.left, area.left, area.right),
                               std::clamp(bounds.right, area.left, area.right), area.right};
    const std::int32_t ys[] = {area.top, std::clamp(bounds.top, area.top, area.bottom),
                               std::clamp(bounds.bottom, area.top, area.bottom), area.bottom};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // An empty or inverted player rectangle leaves the middle cell in, so the area is
            // still covered. An area of 100 by 80 with the player from x 10 to 90 at full height
            // gives two bars, 0 to 10 and 90 to 100.
            if (row == 1 && col == 1 && bounds.right > bounds.left && bounds.bottom > bounds.top) continue;
            const Rect cell{xs[col], ys[row], std::max(xs[col], xs[col + 1]), std::max(ys[row], ys[row + 1])};
            if (!cell.Empty()) bars.push_back(cell);
        }
    return bars;
}

// Shrinks one side and never enlarges: 800 by 400 for a 400 by 300 movie gives 400 * 400 / 300 =
// 533 by 400. Sizes that are not positive come back unchanged, which also avoids dividing by zero.
Size KeepAspectSize(Size requested, Size movie) {
    if (requested.width <= 0 || requested.height <= 0 || movie.width <= 0 || movie.height <= 0)
        return requested;
    const double ratio = static_cast<double>(movie.width) / movie.height;
    const double asked = static_cast<double>(requested.width) / requested.height;
    if (std::fabs(asked - ratio) <= 0.00001) return requested;
    // Whole-number arithmetic, so a size that fits the ratio exactly is not cut by a rounding error.
    if (asked > ratio)
        return {static_cast<std::int32_t>(std::int64_t{requested.height} * movie.width / movie.height),
                requested.height};
    return {requested.width,
            static_cast<std::int32_t>(std::int64_t{requested.width} * movie.height / movie.width)};
}

// A size larger than the area starts at its left or top edge and runs over the far side.
Rect CentreInArea(Size size, const Rect& area) {
    const std::int32_t left = std::max(area.left, area.left + (area.Width() - size.width) / 2);
    const std::int32_t top = std::max(area.top, area.top + (area.Height() - size.height) / 2);
    return {left, top, left + size.width, top + size.height};
}

Size SizeInTwips(Size pixels) {
    auto twips = [](std::int32_t v) {
        // Widened before multiplying and then clamped, so a huge size cannot overflow; 550 pixels
        // give 11000 twips.
        const std::int64_t t = std::int64_t{v} * 20;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(t, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    };
    return {twips(pixels.width), twips(pixels.height)};
}

SizePlayerPlan PlanSizePlayer(const SizePlayerRequest& request, Size& lastAsked) {
    SizePlayerPlan plan;
    // Returns before lastAsked changes, so a request refused while locked still counts as new
    // after unlocking.
    if (request.sizeLocked) return plan;
    bool forced = request.force;
    if (request.requested != lastAsked) {
        lastAsked = request.requested;
        forced = true;
    }
    plan.size = request.keepAspect ? KeepAspectSize(request.requested, request.movie) : request.requested;
    // A changed content area alone does not count, so moving the player within it takes force.
    plan.apply = forced || plan.size != request.current;
    if (!plan.apply) return plan;
    plan.twips = SizeInTwips(plan.size);
    plan.bounds = CentreInArea(plan.size, request.contentArea);
    return plan;
}

} // namespace vt
