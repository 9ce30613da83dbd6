/*
 * Checks the arithmetic behind a window border made of pictures: whether the picture sizes fit
 * together, which rectangle remains inside, what the mouse hits at a point, where each piece is
 * painted and which colours count as transparent. The functions work on plain sizes, points and
 * numbers, so no window is needed. Most tests run a table of cases, and the order of rules shows
 * in cases where two rules could apply.
 */
#include "window/skin/form_edge_rules.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// A valid set: corner and edge agree in height at the top (24) and at the bottom (10), while their
// widths differ freely.
EdgePictureSizes GoodSizes() {
    EdgePictureSizes s;
    s.background = {8, 8};
    s.cornerTop = {30, 24};
    s.cornerBottom = {20, 10};
    s.edgeTop = {16, 24};
    s.edgeBottom = {16, 10};
    s.edgeSide = {6, 12};
    return s;
}

TEST(EdgeBorderValid, NeedsMatchingEdgesASideAndAForm) {
    struct Case {
        const char* what;
        void (*change)(EdgePictureSizes&);
        bool form;
        bool valid;
    };
    // Where a top or bottom edge is removed, its corner goes too. Both heights are then 0 and
    // agree, so the refusal must come from the missing edge and not from a mismatch.
    const Case cases[] = {
        {"all pictures fit", [](EdgePictureSizes&) {}, true, true},
        {"no form", [](EdgePictureSizes&) {}, false, false},
        {"top edge 10 high, top corner 12",
         [](EdgePictureSizes& s) { s.edgeTop.height = 10, s.cornerTop.height = 12; }, true, false},
        {"no top edge", [](EdgePictureSizes& s) { s.edgeTop = {}, s.cornerTop = {}; }, true, false},
        {"bottom edge and corner differ", [](EdgePictureSizes& s) { s.cornerBottom.height = 11; }, true,
         false},
        {"no bottom edge", [](EdgePictureSizes& s) { s.edgeBottom = {}, s.cornerBottom = {}; }, true, false},
        {"no side", [](EdgePictureSizes& s) { s.edgeSide = {}; }, true, false},
        {"no background, no corner widths",
         [](EdgePictureSizes& s) {
             // The background and the corner widths may be missing; the corner heights stay as
             // they were, since they still have to match the edges.
             s.background = {};
             s.cornerTop.width = 0;
             s.cornerBottom.width = 0;
         },
         true, true},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that changes do not add up.
        EdgePictureSizes s = GoodSizes();
        c.change(s);
        EXPECT_EQ(EdgeBorderValid(s, c.form), c.valid) << c.what;
    }
}

TEST(EdgeInnerRect, LiesInsideTheEdges) {
    // The side width counts on both sides, 400 - 6 = 394, and the bottom edge gives 300 - 10 =
    // 290.
    EXPECT_EQ(EdgeInnerRect(GoodSizes(), {400, 300}), (Rect{6, 24, 394, 290}));
}

TEST(CornerZone, IsTwiceTheSizingWidthButAtLeast40) {
    // Twice 19 is 38 and is raised to 40, twice 20 is exactly 40, and from 21 on the doubled width
    // counts.
    const std::pair<int, int> cases[] = {{0, 40},  {5, 40},  {19, 40},  {20, 40},
                                         {21, 42}, {25, 50}, {100, 200}};
    for (const auto& [width, zone] : cases) EXPECT_EQ(CornerZoneFor(width), zone) << width;
}

TEST(EdgeHitTest, FollowsItsRuleOrder) {
    // A 200 x 150 window, sizing width 5 (corner zone 40), a top edge 20 high.
    struct Case {
        const char* what;
        Point point;
        bool control;
        bool maximized;
        int code;
    };
    // A point outside is nowhere, even when maximized. Next come the sizing bands, 5 wide, where a
    // point less than 40 from a corner along the edge counts as that corner: (197, 120) is 30 from
    // the bottom and gives the corner, (197, 100) is 50 away and gives the side. A maximized
    // window skips the bands. Last comes the top strip, which is a caption unless an enabled
    // control lies there. The far sides are exclusive, so y = 150 is already outside.
    const Case cases[] = {
        {"left of the window", {-1, 50}, false, false, hit::kNowhere},
        {"below the window", {50, 150}, false, false, hit::kNowhere},
        {"3 from the right, 30 from the bottom", {197, 120}, false, false, hit::kBottomRight},
        {"3 from the right, 50 from the bottom", {197, 100}, false, false, hit::kRight},
        {"bottom edge near the right corner", {165, 148}, false, false, hit::kBottomRight},
        {"top-left corner", {2, 2}, false, false, hit::kTopLeft},
        {"left edge near the top", {2, 39}, false, false, hit::kTopLeft},
        {"top edge near the left", {39, 2}, false, false, hit::kTopLeft},
        {"top edge near the right", {170, 1}, false, false, hit::kTopRight},
        {"right edge near the top", {199, 30}, false, false, hit::kTopRight},
        {"left edge near the bottom", {0, 140}, false, false, hit::kBottomLeft},
        {"left edge", {4, 75}, false, false, hit::kLeft},
        {"right edge", {195, 75}, false, false, hit::kRight},
        {"top edge", {100, 4}, false, false, hit::kTop},
        {"bottom edge", {100, 145}, false, false, hit::kBottom},
        {"top strip", {100, 10}, false, false, hit::kCaption},
        {"top strip over a control", {100, 10}, true, false, hit::kClient},
        {"below the top strip", {100, 20}, false, false, hit::kClient},
        {"maximized edge", {197, 100}, false, true, hit::kClient},
        {"maximized corner", {2, 2}, false, true, hit::kClient},
        {"maximized top strip", {100, 10}, false, true, hit::kCaption},
        {"maximized outside", {-5, 10}, false, true, hit::kNowhere},
    };
    for (const Case& c : cases) {
        EdgeHitTestInput in;
        in.point = c.point;
        in.window = {200, 150};
        in.sizingWidth = 5;
        in.cornerZone = CornerZoneFor(5);
        in.edgeTopHeight = 20;
        in.enabledControlAtPoint = c.control;
        in.maximized = c.maximized;
        EXPECT_EQ(EdgeHitTest(in), c.code) << c.what;
    }
}

TEST(EdgeHitTest, WithoutASizingWidthOnlyTheTopStripIsACaption) {
    EdgeHitTestInput in;
    in.window = {200, 150};
    in.edgeTopHeight = 20;
    // Without bands there are no corners either, so (0, 0) is caption and the last pixel (199,
    // 149) is client. The strip covers the rows 0 to 19.
    in.sizingWidth = 0;
    for (const Point p : {Point{0, 0}, Point{199, 5}, Point{0, 19}}) {
        in.point = p;
        EXPECT_EQ(EdgeHitTest(in), hit::kCaption) << p.x << "," << p.y;
    }
    for (const Point p : {Point{0, 20}, Point{199, 149}}) {
        in.point = p;
        EXPECT_EQ(EdgeHitTest(in), hit::kClient) << p.x << "," << p.y;
    }
}

TEST(PlanEdgePaint, PlacesEachPieceInPaintingOrder) {
    EdgePaintInput in;
    in.pictures = GoodSizes();
    in.client = {400, 300};
    in.formHeight = 300;
    // As wide as the whole client but placed at x = 6, so it reaches under the right side; the
    // border has to be painted after it.
    in.backgroundStrip = {400, 100};
    in.leftStrip = {6, 266};
    in.rightStrip = {6, 266};
    in.topStrip = {340, 24};
    in.bottomStrip = {360, 10};
    in.background = true;
    // The background steps down from the top edge's 24 by its own height of 100, and the row at
    // 324 is part of the plan. The remaining places follow from the sizes: the mirrored corners
    // start at 400 - 30 = 370 and 400 - 20 = 380, the right strip at 400 - 6 = 394 and the bottom
    // row at 300 - 10 = 290.
    const std::vector<EdgeDraw> expected = {
        {EdgePiece::BackgroundStrip, {6, 24}},
        {EdgePiece::BackgroundStrip, {6, 124}},
        {EdgePiece::BackgroundStrip, {6, 224}},
        {EdgePiece::BackgroundStrip, {6, 324}},
        {EdgePiece::TopStrip, {30, 0}},
        {EdgePiece::CornerTop, {0, 0}},
        {EdgePiece::MirroredTopCorner, {370, 0}},
        {EdgePiece::LeftStrip, {0, 24}},
        {EdgePiece::RightStrip, {394, 24}},
        {EdgePiece::CornerBottom, {0, 290}},
        {EdgePiece::MirroredBottomCorner, {380, 290}},
        {EdgePiece::BottomStrip, {20, 290}},
    };
    EXPECT_EQ(PlanEdgePaint(in), expected);
    in.background = false;
    // Drops the four background entries. The rest must keep its order and places when the
    // background is off.
    const std::vector<EdgeDraw> border(expected.begin() + 4, expected.end());
    EXPECT_EQ(PlanEdgePaint(in), border);
}

TEST(TransparentRanges, SpreadTheToleranceAroundTheColour) {
    struct Case {
        std::uint32_t colour;
        std::uint32_t tolerance;
        TransparentRanges ranges;
    };
    // The ranges start with the lowest byte. Each spans its tolerance, half below the colour and
    // the rest above, with the odd unit going up: 0x80 with 3 gives 128 - 1 = 127 to 128 + 2 =
    // 130, and 0x20 with 1 gives 32 to 33. Ends beyond a byte are cut, so 0xFF with 10 gives 250
    // to 255.
    const Case cases[] = {
        {0x00FF00FF, 0x000A0A0A, {{250, 255}, {0, 5}, {250, 255}}},
        {0, 0, {{0, 0}, {0, 0}, {0, 0}}},
        {0x00804020, 0x00030201, {{32, 33}, {63, 65}, {127, 130}}},
        {0x00FFFFFF, 0x00FFFFFF, {{128, 255}, {128, 255}, {128, 255}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransparentRangesFor(c.colour, c.tolerance), c.ranges) << std::hex << c.colour;

    const TransparentRanges magenta = TransparentRangesFor(0x00FF00FF, 0x000A0A0A);
    EXPECT_TRUE(magenta.Contains(0xFFFF00FF));
    // The top byte is ignored, and both ends of a range belong to it: 0xFA is 250 and 0x05 is 5.
    EXPECT_TRUE(magenta.Contains(0x00FA05FA));
    // A single byte outside its range is enough to refuse the colour: 0xF9 is 249, one below 250.
    EXPECT_FALSE(magenta.Contains(0xFFF900FF));
    EXPECT_FALSE(magenta.Contains(0xFFFF06FF));
}

} // namespace
} // namespace vt
