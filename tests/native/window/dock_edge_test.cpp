#include "geometry_print.h"
#include "window/states/dock_edge.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

const Rect kWork{0, 0, 1920, 1040};
const Rect kScreen{0, 0, 1920, 1080};
constexpr std::uint32_t kAll = kAllowLeft | kAllowTop | kAllowRight | kAllowBottom | kAllowFloating;

Rect At(std::int32_t left, std::int32_t top) {
    return {left, top, left + 300, top + 200};
}

TEST(DockEdge, SnapsWithinTwentyPixelsAndFloatsBeyond) {
    const struct {
        const char* name;
        Rect window;
        std::uint32_t allowed;
        std::int32_t wanted;
        std::int32_t edge;
    } cases[] = {
        {"10 from the top, top allowed", At(500, 10), kAllowTop | kAllowFloating, kEdgeFloating, kEdgeTop},
        {"25 from the top", At(500, 25), kAllowTop | kAllowFloating, kEdgeFloating, kEdgeFloating},
        {"19 from the top", At(500, 19), kAll, kEdgeFloating, kEdgeTop},
        {"20 from the top is inside", At(500, 20), kAll, kEdgeFloating, kEdgeFloating},
        {"near the top, top not allowed", At(500, 10), kAllowBottom | kAllowFloating, kEdgeFloating,
         kEdgeFloating},
        {"above the top", At(500, -40), kAll, kEdgeFloating, kEdgeTop},
        {"near the bottom", {500, 700, 800, 1030}, kAll, kEdgeFloating, kEdgeBottom},
        {"near the left", At(5, 400), kAll, kEdgeFloating, kEdgeLeft},
        {"near the right", {1610, 400, 1910, 600}, kAll, kEdgeFloating, kEdgeRight},
        {"no edge allowed", At(5, 5), kAllowFloating, kEdgeTop, kEdgeFloating},
        // In a corner the later tests win while they come closer than the earlier answer.
        {"top-left corner, nearer the left", At(3, 10), kAll, kEdgeFloating, kEdgeLeft},
        {"top-left corner, nearer the top", At(10, 3), kAll, kEdgeFloating, kEdgeTop},
        {"top-left corner, tie", At(10, 10), kAll, kEdgeFloating, kEdgeTop},
        {"top-left corner, tie, left wanted", At(10, 10), kAll, kEdgeLeft, kEdgeLeft},
        {"top-right corner, right closer", {1615, 10, 1915, 210}, kAll, kEdgeFloating, kEdgeRight},
        // A window as tall as the area is near both: the bottom test comes after the top one and wins
        // when it is closer, but not on a tie.
        {"spans the height, nearer the bottom", {500, 5, 800, 1040}, kAll, kEdgeFloating, kEdgeBottom},
        {"spans the height, tie", {500, 0, 800, 1040}, kAll, kEdgeFloating, kEdgeTop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseDockEdge(c.window, kWork, c.allowed, c.wanted), c.edge);
    }
}

TEST(DockEdge, AllowedEdgesFromTheSwitches) {
    EXPECT_EQ(AllowedDockEdges({}), kAllowFloating);
    EXPECT_EQ(AllowedDockEdges({.left = true, .bottom = true}), kAllowLeft | kAllowBottom | kAllowFloating);
    EXPECT_EQ(AllowedDockEdges({true, true, true, true}), kAll);
}

TEST(DockEdge, ProposalTakesBackTheSideTheBarHolds) {
    const Rect work{0, 100, 1920, 1040}; // a bar of ours 100 high at the top, the task bar below
    EXPECT_EQ(DockProposal(work, kScreen, kEdgeTop), (Rect{0, 0, 1920, 1040}));
    EXPECT_EQ(DockProposal(work, kScreen, kEdgeBottom), (Rect{0, 100, 1920, 1080}));
    EXPECT_EQ(DockProposal(work, kScreen, kEdgeFloating), work);
    EXPECT_EQ(DockProposal(work, kScreen, kEdgeNone), work);
}

TEST(DockEdge, ThicknessFromTheEdge) {
    const Rect allowed{0, 0, 1920, 1040};
    const Size docked{80, 60};
    EXPECT_EQ(DockThickness(allowed, kEdgeLeft, docked), (Rect{0, 0, 80, 1040}));
    EXPECT_EQ(DockThickness(allowed, kEdgeTop, docked), (Rect{0, 0, 1920, 60}));
    EXPECT_EQ(DockThickness(allowed, kEdgeRight, docked), (Rect{1840, 0, 1920, 1040}));
    EXPECT_EQ(DockThickness(allowed, kEdgeBottom, docked), (Rect{0, 980, 1920, 1040}));
}

TEST(DockEdge, FloatingRectangles) {
    EXPECT_EQ(FloatingAtCursor({100, 100, 400, 300}, {1000, 20}), (Rect{850, 15, 1150, 215}));
    const Rect floating{100, 100, 400, 300};
    // Floating before the move: the window's rectangle.
    EXPECT_EQ(FloatingAfterMove(kEdgeFloating, {50, 60, 700, 500}, floating, kWork),
              (Rect{50, 60, 700, 500}));
    // Docked before: the window's place and size...
    EXPECT_EQ(FloatingAfterMove(kEdgeTop, {50, 60, 700, 500}, floating, kWork), (Rect{50, 60, 700, 500}));
    // ...but not a docked bar's full width or height.
    EXPECT_EQ(FloatingAfterMove(kEdgeTop, {0, 300, 1920, 400}, floating, kWork), (Rect{0, 300, 300, 500}));
    EXPECT_EQ(FloatingAfterMove(kEdgeLeft, {40, 0, 140, 1040}, floating, kWork), (Rect{40, 0, 340, 200}));
}

} // namespace
} // namespace vt
