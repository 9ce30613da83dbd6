/*
 * Checks the rectangle a window gets while the user drags its border. ApplySizingRules takes a
 * request with the dragged edge, the proposed rectangle and the maximum size, and optionally a
 * movie's proportions, the pointer and a docked edge. The dragged side moves to satisfy the rules
 * while the opposite side stays put. LimitWindowSize and MulDiv, the size limiter and the rounding
 * division, are tested on their own at the end.
 */
#include "config/placement.h"
#include "geometry_print.h"
#include "window/states/sizing_rules.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// The largest window size allowed in these tests; the smallest, 70 x 40, comes from the rules
// themselves.
constexpr Size kAllMonitors{1920, 1080};
// A 400 x 300 movie in a window that adds 16 pixels across and 39 down.
const AspectRule kMovie{{400, 300}, {16, 39}};

struct Case {
    const char* name;
    SizingEdge edge;
    Rect proposed;
    Rect expected;
};

// The trace adds the case's name to a failure, as the comparison alone would show two rectangles
// without saying which row they belong to.
void Expect(const Case& c, const SizingRequest& request) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApplySizingRules(request), c.expected);
}

// A side edge corrects the width and leaves the height alone, and a corner corrects both. Dragging
// the left edge to a width of 50 moves left to 150 - 70 = 80, so the right side does not shift;
// dragging the right edge moves right to 100 + 70 = 170.
TEST(SizingRules, LimitsWithoutAspect) {
    const Case cases[] = {
        {"right edge too narrow", SizingEdge::Right, {100, 100, 150, 200}, {100, 100, 170, 200}},
        {"left edge too narrow", SizingEdge::Left, {100, 100, 150, 200}, {80, 100, 150, 200}},
        {"left edge too wide", SizingEdge::Left, {-1900, 100, 100, 200}, {-1820, 100, 100, 200}},
        {"right edge too wide", SizingEdge::Right, {0, 0, 3000, 200}, {0, 0, 1920, 200}},
        {"top edge too low", SizingEdge::Top, {0, 170, 200, 200}, {0, 160, 200, 200}},
        {"bottom edge too high", SizingEdge::Bottom, {0, 0, 200, 2000}, {0, 0, 200, 1080}},
        {"corner, both limits", SizingEdge::BottomRight, {10, 10, 20, 20}, {10, 10, 80, 50}},
        {"corner, top-left", SizingEdge::TopLeft, {10, 10, 20, 20}, {-50, -20, 20, 20}},
        {"within the limits", SizingEdge::BottomLeft, {0, 0, 640, 480}, {0, 0, 640, 480}},
        {"side edge leaves the height", SizingEdge::Right, {0, 0, 640, 10}, {0, 0, 640, 10}},
    };
    for (const Case& c : cases)
        Expect(c, {.edge = static_cast<std::uint32_t>(c.edge), .rect = c.proposed, .maximum = kAllMonitors});
}

TEST(SizingRules, UnknownEdgeLeavesTheRectangle) {
    // The 5 x 5 rectangle is below the minimum, so getting it back unchanged shows that the limits
    // are skipped as well.
    for (std::uint32_t edge : {0u, 9u, 0xFFFFFFFFu})
        EXPECT_EQ(ApplySizingRules({.edge = edge, .rect = {0, 0, 5, 5}, .maximum = kAllMonitors}),
                  (Rect{0, 0, 5, 5}));
}

// The frame is taken off before scaling and added back after it. Right edge: 516 - 16 = 500, 500 x
// 300 / 400 = 375, and 375 + 39 = 414. Left edge: the height limit 1080 leaves 1041 for the movie,
// which gives a width of 1388 + 16 = 1404, so left becomes 500 - 1404 = -904. Top edge: 639 - 39 =
// 600 high gives 800 + 16 = 816 wide.
TEST(SizingRules, SideAndTopEdgesKeepTheMoviesProportions) {
    const Case cases[] = {
        // The height follows the width on the bottom edge: a 500-pixel player is 375 high.
        {"right edge", SizingEdge::Right, {0, 0, 516, 339}, {0, 0, 516, 414}},
        // The height hits the monitors' extent, so the width follows the height limit.
        {"left edge past the height", SizingEdge::Left, {-1500, 0, 500, 339}, {-904, 0, 500, 1080}},
        // The width rule raises 60 to 70, and the height follows again (40.5 rounds to 41).
        {"right edge below the minimum", SizingEdge::Right, {0, 0, 60, 339}, {0, 0, 70, 80}},
        // The width follows the height on the right edge.
        {"top edge", SizingEdge::Top, {0, -200, 416, 439}, {0, -200, 816, 439}},
        {"bottom edge", SizingEdge::Bottom, {10, 10, 426, 649}, {10, 10, 826, 649}},
    };
    for (const Case& c : cases)
        Expect(c, {.edge = static_cast<std::uint32_t>(c.edge),
                   .rect = c.proposed,
                   .maximum = kAllMonitors,
                   .keepAspect = kMovie});
}

// The side nearer the pointer keeps its proposed length and the other is computed from it. With
// the pointer at (500, 350) the current right edge is 84 away and the bottom 11, so the height 350
// stays: 311 x 400 / 300 rounds to 415, plus 16 is 431. At (420, 450) the distances are 4 and 111,
// so the width 420 stays: 404 x 300 / 400 = 303, plus 39 is 342.
TEST(SizingRules, CornerFollowsTheSideThePointerIsNearer) {
    const Rect current{0, 0, 416, 339};
    const struct {
        const char* name;
        Point cursor;
        Rect proposed;
        Rect expected;
    } cases[] = {
        // Far from the right edge, near the bottom one: the width leads.
        {"width leads", {500, 350}, {0, 0, 500, 350}, {0, 0, 431, 350}},
        // Near the right edge, far from the bottom one: the height leads.
        {"height leads", {420, 450}, {0, 0, 420, 450}, {0, 0, 420, 342}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ApplySizingRules({.edge = static_cast<std::uint32_t>(SizingEdge::BottomRight),
                                    .rect = c.proposed,
                                    .maximum = kAllMonitors,
                                    .keepAspect = kMovie,
                                    .cursor = c.cursor,
                                    .currentBounds = current}),
                  c.expected);
    }
}

// A 0 x 0 movie has no proportions to divide by, so the aspect rule is dropped: the width rises
// from 50 to 70 and the height stays 300.
TEST(SizingRules, MovieWithoutAreaSizesWithTheLimitsOnly) {
    EXPECT_EQ(ApplySizingRules({.edge = static_cast<std::uint32_t>(SizingEdge::Right),
                                .rect = {0, 0, 50, 300},
                                .maximum = kAllMonitors,
                                .keepAspect = AspectRule{{0, 0}, {16, 39}}}),
              (Rect{0, 0, 70, 300}));
}

// While docked, the window comes back with its current bounds whichever border is dragged, so
// neither the thickness of 100 nor the length along the screen edge changes.
TEST(SizingRules, DockedBarKeepsItsThickness) {
    const struct {
        const char* name;
        std::int32_t edge;
        SizingEdge dragged;
        Rect current;
        Rect proposed;
        Rect expected;
    } cases[] = {
        {"top bar, bottom edge",
         kEdgeTop,
         SizingEdge::Bottom,
         {0, 0, 1920, 100},
         {0, 0, 1920, 300},
         {0, 0, 1920, 100}},
        {"top bar, right edge",
         kEdgeTop,
         SizingEdge::Right,
         {0, 0, 1920, 100},
         {0, 0, 900, 100},
         {0, 0, 1920, 100}},
        {"left bar, right edge",
         kEdgeLeft,
         SizingEdge::Right,
         {0, 0, 100, 1040},
         {0, 0, 400, 1040},
         {0, 0, 100, 1040}},
        {"right bar, corner",
         kEdgeRight,
         SizingEdge::TopLeft,
         {1820, 0, 1920, 1040},
         {1500, 300, 1920, 1040},
         {1820, 0, 1920, 1040}},
    };
    // The movie's proportions are passed as well, to show that docking overrides them: a 1920 x
    // 100 bar could not satisfy both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ApplySizingRules({.edge = static_cast<std::uint32_t>(c.dragged),
                                    .rect = c.proposed,
                                    .maximum = kAllMonitors,
                                    .keepAspect = kMovie,
                                    .currentBounds = c.current,
                                    .dockedEdge = c.edge,
                                    .dockedSize = {100, 100}}),
                  c.expected);
    }
}

TEST(SizingRules, LimitWindowSizeKeepsTheCorner) {
    // Right and bottom are recomputed from the kept corner: 5 + 70 = 75 and 6 + 40 = 46, then -10
    // + 1920 = 1910 and -10 + 1080 = 1070.
    EXPECT_EQ(LimitWindowSize({5, 6, 10, 10}, kAllMonitors), (Rect{5, 6, 75, 46}));
    EXPECT_EQ(LimitWindowSize({-10, -10, 3000, 3000}, kAllMonitors), (Rect{-10, -10, 1910, 1070}));
}

// Halves move away from zero: 7.5 gives 8, -7.5 gives -8 and -12.5 gives -13. Division by zero and
// a result beyond 32 bits give -1. In the last row the product exceeds 32 bits but the quotient
// fits, so the product has to be held in a wider type.
TEST(SizingRules, MulDivRoundsHalfAwayFromZero) {
    const struct {
        std::int32_t a, b, c, result;
    } cases[] = {
        {10, 3, 4, 8}, {-10, 3, 4, -8}, {10, 3, -4, -8},        {5, 5, -2, -13},
        {9, 1, 3, 3},  {1, 1, 0, -1},   {2147483647, 2, 1, -1}, {2147483647, 2, 2, 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " " << c.b << " " << c.c;
}

} // namespace
} // namespace vt
