/*
 * Checks the arithmetic that places the player: centring and black bars inside an area, size and
 * twips when the control is resized, and the plans for updating layered and region windows.
 * Everything works on plain rectangles and sizes, so no window is created. PlanSizePlayer changes
 * the remembered request it is given, so the steps of its test build on each other and must stay
 * in order. The update plans use a monitor that starts at x = 1024, which exposes a mix-up of
 * screen and monitor coordinates.
 */
#include "player/host/player_placement.h"
#include "player/render/layered_update.h"
#include "player/render/region_update.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using Rects = std::vector<Rect>;

// The spare space is halved and rounded down: (800 - 550) / 2 = 125 on the left, and for 551 the
// single spare pixel ends up on the right. A player wider than its area gets no negative offset.
// It starts at the left edge, and the bars above and below still end at the area's right edge,
// 110.
TEST(DrawPlayer, CentredBoundsAndBlackBars) {
    const struct {
        const char* name;
        Rect area;
        Size player;
        Rect bounds;
        // The bars are the cells around the player in a grid of three by three, row by row from
        // the left, with empty cells left out. The comparison depends on this order.
        Rects bars;
    } cases[] = {
        {"bars all round",
         {0, 0, 800, 600},
         {550, 400},
         {125, 100, 675, 500},
         {{0, 0, 125, 100},
          {125, 0, 675, 100},
          {675, 0, 800, 100},
          {0, 100, 125, 500},
          {675, 100, 800, 500},
          {0, 500, 125, 600},
          {125, 500, 675, 600},
          {675, 500, 800, 600}}},
        {"bars above and below",
         {0, 0, 550, 600},
         {550, 400},
         {0, 100, 550, 500},
         {{0, 0, 550, 100}, {0, 500, 550, 600}}},
        {"an odd pixel left over on the right",
         {0, 0, 551, 400},
         {550, 400},
         {0, 0, 550, 400},
         {{550, 0, 551, 400}}},
        {"exact fit", {10, 20, 560, 420}, {550, 400}, {10, 20, 560, 420}, {}},
        {"wider than the area stays at its left edge",
         {10, 20, 110, 70},
         {200, 30},
         {10, 30, 210, 60},
         {{10, 20, 110, 30}, {10, 60, 110, 70}}},
        {"inside a border",
         {4, 30, 104, 130},
         {50, 50},
         {29, 55, 79, 105},
         {{4, 30, 29, 55},
          {29, 30, 79, 55},
          {79, 30, 104, 55},
          {4, 55, 29, 105},
          {79, 55, 104, 105},
          {4, 105, 29, 130},
          {29, 105, 79, 130},
          {79, 105, 104, 130}}},
    };
    for (const auto& c : cases) {
        const Rect bounds = PlayerDrawBounds(c.area, c.player, true);
        EXPECT_EQ(bounds, c.bounds) << c.name;
        EXPECT_EQ(BlackBars(c.area, bounds), c.bars) << c.name;
        // With false as the last argument the player takes the whole area and its own size plays
        // no part.
        EXPECT_EQ(PlayerDrawBounds(c.area, c.player, false), c.area) << c.name;
    }
    // A player without size leaves the whole area to paint.
    EXPECT_EQ(BlackBars({0, 0, 10, 10}, {5, 5, 5, 5}),
              (Rects{{0, 0, 5, 5}, {5, 0, 10, 5}, {0, 5, 5, 10}, {5, 5, 10, 10}}));
}

// The side that is too long shrinks and the other stays: 600 * 640 / 480 = 800, so 1000 x 600
// becomes 800 x 600. Fractions are cut off, as in 100 * 2 / 3 = 66. A ratio of 1.3751 against
// 1.375 is corrected while 1.375001 is left alone, so tiny deviations are tolerated. A zero in the
// request or the movie returns the request unchanged, which also avoids a division by zero.
TEST(SizePlayer, KeepAspect) {
    const struct {
        Size requested, movie, result;
    } cases[] = {
        {{1000, 600}, {640, 480}, {800, 600}},
        {{640, 600}, {640, 480}, {640, 480}},
        {{800, 600}, {640, 480}, {800, 600}},
        {{1100, 800}, {550, 400}, {1100, 800}},
        {{13751, 10000}, {550, 400}, {13750, 10000}},
        {{1375001, 1000000}, {550, 400}, {1375001, 1000000}},
        {{100, 100}, {3, 2}, {100, 66}},
        {{100, 100}, {2, 3}, {66, 100}},
        {{100, 0}, {640, 480}, {100, 0}},
        {{100, 100}, {640, 0}, {100, 100}},
        {{100, 100}, {0, 0}, {100, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepAspectSize(c.requested, c.movie), c.result)
            << c.requested.width << "x" << c.requested.height;
}

TEST(SizePlayer, CentringAndTwips) {
    EXPECT_EQ(CentreInArea({50, 20}, {5, 10, 105, 60}), (Rect{30, 25, 80, 45}));
    EXPECT_EQ(CentreInArea({150, 70}, {5, 10, 105, 60}), (Rect{5, 10, 155, 80}));
    EXPECT_EQ(SizeInTwips({550, 400}), (Size{11000, 8000}));
    // A pixel is 20 twips, so 200000000 would become 4000000000, beyond 32 bits. The result stops
    // at the limits instead of wrapping round to the other sign.
    EXPECT_EQ(SizeInTwips({200000000, -200000000}), (Size{2147483647, -2147483647 - 1}));
}

// A plan is applied when the request is new, when it is forced, or when the control's size differs
// from the wanted one. The lock overrides them. Each block below changes the same request object,
// so earlier settings remain in force.
TEST(SizePlayer, WhenTheControlIsSizedAndTheMovieTold) {
    SizePlayerRequest r;
    r.requested = {800, 600};
    r.current = {800, 600};
    r.contentArea = {0, 0, 1000, 600};
    Size last;

    SizePlayerPlan plan = PlanSizePlayer(r, last);
    EXPECT_TRUE(plan.apply) << "a new request counts as forced";
    EXPECT_EQ(last, (Size{800, 600}));
    EXPECT_EQ(plan.twips, (Size{16000, 12000}));
    EXPECT_EQ(plan.bounds, (Rect{100, 0, 900, 600}));

    EXPECT_FALSE(PlanSizePlayer(r, last).apply) << "same request, same size";
    r.force = true;
    EXPECT_TRUE(PlanSizePlayer(r, last).apply);
    r.force = false;
    r.current = {640, 480};
    EXPECT_TRUE(PlanSizePlayer(r, last).apply) << "the control has another size";

    r.sizeLocked = true;
    // This request differs from both the remembered one and the control's size, so only the lock
    // can hold it back. As it is not remembered, it still counts as new after unlocking.
    r.requested = {1000, 600};
    EXPECT_FALSE(PlanSizePlayer(r, last).apply);
    EXPECT_EQ(last, (Size{800, 600})) << "a locked call is not remembered";

    r.sizeLocked = false;
    r.keepAspect = true;
    r.movie = {640, 480};
    plan = PlanSizePlayer(r, last);
    EXPECT_TRUE(plan.apply);
    // If the shrunk 800 x 600 were stored, the same request for 1000 x 600 would look new at every
    // call and be applied again and again.
    EXPECT_EQ(last, (Size{1000, 600})) << "the request is remembered, not the shrunk size";
    EXPECT_EQ(plan.size, (Size{800, 600}));
    EXPECT_EQ(plan.twips, (Size{16000, 12000}));
    EXPECT_EQ(plan.bounds, (Rect{100, 0, 900, 600}));
}

TEST(MoveWithTheFrame, OpaqueWindowsPostTheMoveOthersRepaint) {
    EXPECT_EQ(MoveRequestActionFor(true), MoveRequestAction::PostMoveMessage);
    EXPECT_EQ(MoveRequestActionFor(false), MoveRequestAction::RepaintFrame);
}

// In full screen the bounds are screen coordinates, and the frame area is the same rectangle
// relative to the monitor: 1224 - 1024 = 200. Over the edge, {1000, -10, 1100, 50} gives the frame
// area {-24, -10, 76, 50}, which stays unclipped, while the update rectangle and the pixel area
// are cut to the 76 x 50 that is visible.
TEST(MoveWithTheFrame, LayeredUpdatePlans) {
    const Rect monitor{1024, 0, 2048, 768};
    struct Case {
        const char* name;
        LayeredUpdateInput in;
        // While moving, a windowed plan takes both destination and capture from the new position
        // and sets the last flag. In full screen with bounds only the destination follows; capture
        // stays at the monitor's corner and the flag stays false.
        LayeredUpdatePlan plan;
    };
    const Case cases[] = {
        {"windowed",
         {false, std::nullopt, monitor, {100, 50, 420, 290}, false, {}, {320, 240}},
         {{100, 50, 420, 290}, {}, {0, 0, 320, 240}, {100, 50}, {320, 240}, {0, 0}, {100, 50}, false}},
        {"windowed, moving with the frame",
         {false, std::nullopt, monitor, {100, 50, 420, 290}, true, {300, 200}, {320, 240}},
         {{100, 50, 420, 290}, {}, {0, 0, 320, 240}, {300, 200}, {320, 240}, {0, 0}, {300, 200}, true}},
        {"full screen, no bounds",
         {true, std::nullopt, monitor, monitor, false, {}, {1024, 768}},
         {monitor, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {1024, 0}, {1024, 768}, {0, 0}, {1024, 0}, false}},
        {"full screen, bounds",
         {true, Rect{1224, 100, 1268, 200}, monitor, monitor, true, {5, 5}, {1024, 768}},
         {{1224, 100, 1268, 200},
          {200, 100, 244, 200},
          {200, 100, 244, 200},
          {5, 5},
          {44, 100},
          {200, 100},
          {1024, 0},
          false}},
        {"full screen, bounds over the monitor's edge",
         {true, Rect{1000, -10, 1100, 50}, monitor, monitor, false, {}, {1024, 768}},
         {{1024, 0, 1100, 50},
          {-24, -10, 76, 50},
          {0, 0, 76, 50},
          {1024, 0},
          {76, 50},
          {0, 0},
          {1024, 0},
          false}},
        {"windowed, bitmap smaller than the window",
         {false, std::nullopt, monitor, {0, 0, 400, 300}, false, {}, {320, 240}},
         {{0, 0, 400, 300}, {}, {0, 0, 320, 240}, {0, 0}, {400, 300}, {0, 0}, {0, 0}, false}},
    };
    for (const auto& c : cases) {
        const LayeredUpdatePlan p = PlanLayeredUpdate(c.in);
        EXPECT_EQ(p.updateRect, c.plan.updateRect) << c.name;
        EXPECT_EQ(p.frameArea, c.plan.frameArea) << c.name;
        EXPECT_EQ(p.pixelArea, c.plan.pixelArea) << c.name;
        EXPECT_EQ(p.destination, c.plan.destination) << c.name;
        EXPECT_EQ(p.size, c.plan.size) << c.name;
        EXPECT_EQ(p.source, c.plan.source) << c.name;
        EXPECT_EQ(p.capture, c.plan.capture) << c.name;
        EXPECT_EQ(p.moveWindow, c.plan.moveWindow) << c.name;
    }
}

TEST(MoveWithTheFrame, RegionUpdatePlans) {
    const Rect monitor{1024, 0, 2048, 768};
    // Bounds are passed although the window is not in full screen; the plan must ignore them and
    // update the whole window without a clip.
    RegionUpdatePlan p = PlanRegionUpdate({false, Rect{1, 2, 3, 4}, monitor, {100, 50, 420, 290}});
    EXPECT_EQ(p.updateRect, (Rect{100, 50, 420, 290}));
    EXPECT_FALSE(p.lockSize);
    EXPECT_FALSE(p.clip);
    EXPECT_EQ(p.source, (Point{0, 0}));

    p = PlanRegionUpdate({true, std::nullopt, monitor, monitor});
    EXPECT_EQ(p.updateRect, monitor);
    EXPECT_FALSE(p.lockSize);
    // The clip is relative to the monitor, so it starts at 0 although the monitor starts at 1024.
    EXPECT_EQ(p.clip, (Rect{0, 0, 1024, 768}));

    p = PlanRegionUpdate({true, Rect{1222, 98, 1270, 202}, monitor, monitor});
    EXPECT_EQ(p.updateRect, (Rect{1222, 98, 1270, 202}));
    EXPECT_TRUE(p.lockSize) << "only part of the screen is shown: the player keeps its size";
    // 1222 - 1024 = 198 and 1270 - 1024 = 246. The source point is the top left corner of this
    // clip, so the visible part is taken from its own place in the frame.
    EXPECT_EQ(p.clip, (Rect{198, 98, 246, 202}));
    EXPECT_EQ(p.source, (Point{198, 98}));
}

} // namespace
} // namespace vt
