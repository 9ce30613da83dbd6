/*
 * Corrects the rectangle proposed while the user drags a window border. ApplySizingRules splits
 * the dragged edge into a horizontal and a vertical side, then takes one of three paths: fixed
 * extents for a docked window, plain limits, or limits that also keep the movie's proportions. A
 * Sizer edits the rectangle in place, so the order of its calls matters: later steps read what
 * earlier ones wrote.
 */
#include "window/states/sizing_rules.h"

#include "config/placement.h"

#include <cstdlib>
#include <limits>

namespace vt {
namespace {

enum class Side { Left, Right, Top, Bottom };

// A corner yields a side here and in VerticalSide; a plain edge yields one in just one of the two,
// which is how ApplySizingRules tells them apart.
std::optional<Side> HorizontalSide(SizingEdge edge) {
    switch (edge) {
    case SizingEdge::Left:
    case SizingEdge::TopLeft:
    case SizingEdge::BottomLeft:
        return Side::Left;
    case SizingEdge::Right:
    case SizingEdge::TopRight:
    case SizingEdge::BottomRight:
        return Side::Right;
    default:
        return std::nullopt;
    }
}

std::optional<Side> VerticalSide(SizingEdge edge) {
    switch (edge) {
    case SizingEdge::Top:
    case SizingEdge::TopLeft:
    case SizingEdge::TopRight:
        return Side::Top;
    case SizingEdge::Bottom:
    case SizingEdge::BottomLeft:
    case SizingEdge::BottomRight:
        return Side::Bottom;
    default:
        return std::nullopt;
    }
}

// One dragged side and the rectangle it changes.
class Sizer {
public:
    // Keeps a reference to the rectangle, which must outlive the Sizer. The aspect may be null as
    // long as just Limit and Place are called; WidthFromHeight and HeightFromWidth dereference it.
    Sizer(Rect& rect, Size maximum, const AspectRule* aspect)
        : r_(rect), maximum_(maximum), aspect_(aspect) {}

    // The side's limit: the extent it spans is brought within the minimum and the maximum by moving
    // that side. True when it moved.
    bool Limit(Side side) {
        const bool across = side == Side::Left || side == Side::Right;
        const std::int64_t extent =
            across ? std::int64_t{r_.right} - r_.left : std::int64_t{r_.bottom} - r_.top;
        const std::int32_t most = across ? maximum_.width : maximum_.height;
        const std::int32_t least = across ? kMinimumWindowWidth : kMinimumWindowHeight;
        if (extent > most)
            Place(side, most);
        else if (extent < least)
            Place(side, least);
        else
            return false;
        return true;
    }

    // The side edge placed so the width follows the height, then limited.
    bool WidthFromHeight(Side side) {
        // The extra size is taken off before scaling and added back after, so the ratio applies to
        // the player alone. For a 400 by 300 movie, extra 16 by 39 and a height of 639, the player
        // is 600 high and 800 wide, and the window becomes 816 wide.
        const std::int32_t player =
            MulDiv(aspect_->movie.width, r_.Height() - aspect_->extra.height, aspect_->movie.height);
        Place(side, Sum(player, aspect_->extra.width));
        return Limit(side);
    }

    // The top or bottom edge placed so the height follows the width, then limited.
    bool HeightFromWidth(Side side) {
        const std::int32_t player =
            MulDiv(aspect_->movie.height, r_.Width() - aspect_->extra.width, aspect_->movie.width);
        Place(side, Sum(player, aspect_->extra.height));
        return Limit(side);
    }

    // Moves the side so that the extent it spans becomes `extent`, the opposite side staying.
    void Place(Side side, std::int32_t extent) {
        switch (side) {
        case Side::Left:
            r_.left = Clamp(std::int64_t{r_.right} - extent);
            break;
        case Side::Right:
            r_.right = Clamp(std::int64_t{r_.left} + extent);
            break;
        case Side::Top:
            r_.top = Clamp(std::int64_t{r_.bottom} - extent);
            break;
        case Side::Bottom:
            r_.bottom = Clamp(std::int64_t{r_.top} + extent);
            break;
        }
    }

private:
    // Saturates instead of wrapping, so a side pushed past the 32-bit range stops at its limit.
    static std::int32_t Clamp(std::int64_t value) {
        if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
        if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(value);
    }
    static std::int32_t Sum(std::int32_t a, std::int32_t b) { return Clamp(std::int64_t{a} + b); }

    Rect& r_;
    Size maximum_;
    const AspectRule* aspect_;
};

// Both dimensions serve as divisors in the Sizer, so a zero or negative one turns proportional
// sizing off.
bool UsableAspect(const std::optional<AspectRule>& aspect) {
    return aspect && aspect->movie.width > 0 && aspect->movie.height > 0;
}

} // namespace

// Computes a * b / c with a 64-bit product, so the multiplication cannot overflow. A zero divisor
// or a result outside 32 bits gives -1. Adding half the divisor does the rounding: 7 * 1 / 2
// becomes (7 + 1) / 2 = 4, and -7 * 1 / 2 gives -4.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return -1;
    const std::int64_t product = std::int64_t{a} * b;
    const std::int64_t half = std::llabs(c) / 2;
    // Rounded half away from zero: the magnitude is rounded, then the sign put back.
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<std::int32_t>::max() ||
        result < std::numeric_limits<std::int32_t>::min())
        return -1;
    return static_cast<std::int32_t>(result);
}

// Moves the right and bottom sides, so the window's top left corner stays where it is.
Rect LimitWindowSize(const Rect& rect, Size maximum) {
    Rect r = rect;
    Sizer sizer(r, maximum, nullptr);
    sizer.Limit(Side::Right);
    sizer.Limit(Side::Bottom);
    return r;
}

Rect ApplySizingRules(const SizingRequest& request) {
    Rect r = request.rect;
    if (request.edge < 1 || request.edge > 8) return r;
    const auto edge = static_cast<SizingEdge>(request.edge);
    const std::optional<Side> side = HorizontalSide(edge);
    const std::optional<Side> topOrBottom = VerticalSide(edge);

    // Place replaces whatever extent the drag proposed, and the maximum is not applied. For a bar
    // docked left, dragging its right side sets the stored docked width, while dragging its top or
    // bottom puts back the current height.
    if (request.dockedEdge) {
        const std::int32_t docked = *request.dockedEdge;
        const bool acrossIsStored = docked == kEdgeLeft || docked == kEdgeRight;
        const bool downIsStored = docked == kEdgeTop || docked == kEdgeBottom;
        Sizer sizer(r, request.maximum, nullptr);
        if (side)
            sizer.Place(*side, acrossIsStored ? request.dockedSize.width : request.currentBounds.Width());
        if (topOrBottom)
            sizer.Place(*topOrBottom,
                        downIsStored ? request.dockedSize.height : request.currentBounds.Height());
        return r;
    }

    // Without a ratio the two directions are independent, so each dragged side is limited alone
    // and its opposite stays.
    if (!UsableAspect(request.keepAspect)) {
        Sizer sizer(r, request.maximum, nullptr);
        if (topOrBottom) sizer.Limit(*topOrBottom);
        if (side) sizer.Limit(*side);
        return r;
    }

    Sizer sizer(r, request.maximum, &*request.keepAspect);
    // The other dimension is derived first, then the dragged one is recomputed from it in case a
    // limit cut it. With a 400 by 300 movie, no extra and a maximum of 2000 by 900, a width of
    // 1600 asks for height 1200, is cut to 900, and the width becomes 1200. The third step runs
    // when that width hits a limit too.
    if (side && !topOrBottom) {
        sizer.HeightFromWidth(Side::Bottom);
        if (sizer.WidthFromHeight(*side)) sizer.HeightFromWidth(Side::Bottom);
    } else if (topOrBottom && !side) {
        sizer.WidthFromHeight(Side::Right);
        if (sizer.HeightFromWidth(*topOrBottom)) sizer.WidthFromHeight(Side::Right);
    } else {
        // A corner drag sets both sides, so one dimension has to lead. The pointer's distance from
        // the current corner decides: 10 across and 40 down makes the height follow the width, and
        // a tie makes the width follow the height. The corner opposite the dragged one stays
        // fixed.
        const Rect& b = request.currentBounds;
        const std::int64_t dx =
            std::llabs(std::int64_t{request.cursor.x} - (*side == Side::Left ? b.left : b.right));
        const std::int64_t dy =
            std::llabs(std::int64_t{request.cursor.y} - (*topOrBottom == Side::Top ? b.top : b.bottom));
        if (dx < dy) {
            sizer.HeightFromWidth(*topOrBottom);
            if (sizer.WidthFromHeight(*side)) sizer.HeightFromWidth(*topOrBottom);
        } else {
            sizer.WidthFromHeight(*side);
            if (sizer.HeightFromWidth(*topOrBottom)) sizer.WidthFromHeight(*side);
        }
    }
    return r;
}

} // namespace vt
