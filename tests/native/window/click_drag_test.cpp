/*
 * Tests the decision whether a press may start dragging the window, and then the drag itself as a
 * series of ticks. Arm sets the anchor, and each Tick gets the button, the pointer and the current
 * window and answers with a step that the caller has to apply. ClickDrag does not move the window,
 * so the tests pass the moved rectangle back in on the next tick.
 */
#include "geometry_print.h"
#include "window/states/click_drag.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(ClickDrag, StartConditions) {
    // Switches not named in a case are false, so each row shows just what differs from a plain
    // press.
    const DragStartConditions allowed{.clickToMove = true, .arrowCursor = true};
    const struct {
        const char* name;
        DragStartConditions c;
        bool starts;
    } cases[] = {
        {"arrow cursor", allowed, true},
        {"the movie switched dragging off", {.arrowCursor = true}, false},
        {"full screen", {.clickToMove = true, .fullScreen = true, .arrowCursor = true}, false},
        {"maximized", {.clickToMove = true, .maximized = true, .arrowCursor = true}, false},
        {"maximized, allowed by the settings",
         {.clickToMove = true, .maximized = true, .dragWhenMaximized = true, .arrowCursor = true},
         true},
        {"another window holds the mouse",
         {.clickToMove = true, .mouseCaptured = true, .arrowCursor = true},
         false},
        {"captured, allowed by the settings",
         {.clickToMove = true, .dragWhileCaptured = true, .mouseCaptured = true},
         true},
        {"over a control of the engine",
         {.clickToMove = true, .overOwnControl = true, .arrowCursor = true},
         false},
        {"the movie's hand cursor", {.clickToMove = true}, false},
        {"the session's cursor", {.clickToMove = true, .customCursor = true}, true},
        {"armed again while captured is allowed",
         {.clickToMove = true, .dragWhileCaptured = true, .dragArmed = true},
         false},
    };
    // Two rows are easy to miss: dragWhileCaptured also waives the arrow cursor, and with it a
    // drag that is already armed must not start a second time.
    for (const auto& c : cases) EXPECT_EQ(StartsClickDrag(c.c), c.starts) << c.name;
}

TEST(ClickDrag, MovesOnlyPastTheThreshold) {
    ClickDrag drag;
    // Not const: the loop below applies each answered position, as the owner of the window would.
    Rect window{100, 100, 400, 300};
    drag.Arm({150, 150});
    const struct {
        Point cursor;
        std::optional<Point> moveTo;
    } ticks[] = {
        {{157, 143}, std::nullopt},    // 7 pixels either way: still a click
        {{150, 158}, Point{100, 108}}, // 8 down: the window follows from where it was
        {{170, 160}, Point{120, 110}}, {{170, 160}, std::nullopt}, // the pointer rests: nothing to do
        {{140, 150}, Point{90, 100}}, // back past the anchor: no threshold once moving
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(::testing::PrintToString(t.cursor));
        const DragStep step = drag.Tick({.buttonDown = true, .cursor = t.cursor, .window = window});
        EXPECT_FALSE(step.ended);
        EXPECT_EQ(step.moveTo, t.moveTo);
        EXPECT_EQ(step.moving, drag.Moving());
        if (step.moving) {
            // The step is measured from the window before this tick, so it must be compared before
            // the window is moved below. A resting pointer gives a step of zero.
            const Point expected =
                step.moveTo ? Point{step.moveTo->x - window.left, step.moveTo->y - window.top} : Point{};
            EXPECT_EQ(step.lastStep, expected);
        }
        if (step.moveTo)
            window = OffsetRect(window, step.moveTo->x - window.left, step.moveTo->y - window.top);
    }
    EXPECT_TRUE(drag.Moving());
    // The last tick took the window from 120,110 to 90,100.
    EXPECT_EQ(drag.LastStep(), (Point{-30, -10}));

    // The pointer's position at release is ignored: no move is answered for 0,0, and the step of
    // the previous tick is kept.
    const DragStep end = drag.Tick({.buttonDown = false, .cursor = {0, 0}, .window = window});
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.lastStep, (Point{-30, -10}));
    EXPECT_EQ(end.moveTo, std::nullopt);
    EXPECT_FALSE(drag.Armed());
    EXPECT_FALSE(drag.Tick({.buttonDown = false, .window = window}).ended) << "ends once";
}

TEST(ClickDrag, LastStepOfAPointerAtRestIsNone) {
    ClickDrag drag;
    const Rect window{0, 0, 100, 100};
    drag.Arm({10, 10});
    drag.Tick({.buttonDown = true, .cursor = {30, 10}, .window = window});
    // The window has already followed by 20, so this tick moves nothing and overwrites the last
    // step with zero. A pointer that rests before release therefore leaves no step behind.
    drag.Tick({.buttonDown = true, .cursor = {30, 10}, .window = OffsetRect(window, 20, 0)});
    EXPECT_EQ(drag.Tick({.buttonDown = false, .window = window}).lastStep, (Point{0, 0}));
}

TEST(ClickDrag, DockedWindowTakesItsFloatingRectangleOnce) {
    ClickDrag drag;
    const Rect docked{0, 0, 1920, 100};
    const Rect floating{600, 400, 900, 600};
    drag.Arm({1000, 50});
    EXPECT_EQ(
        drag.Tick({.buttonDown = true, .cursor = {1000, 50}, .window = docked, .dockedFloating = floating})
            .takeFloating,
        std::nullopt)
        << "the pointer has not moved";
    // One pixel is enough here, as the threshold of 8 does not hold for a docked window. The
    // pointer is 1001 - 750 = 251 right of the new anchor and 355 above it, so the floating place
    // 600,400 becomes 851,45.
    const DragStep first =
        drag.Tick({.buttonDown = true, .cursor = {1001, 50}, .window = docked, .dockedFloating = floating});
    EXPECT_EQ(first.takeFloating, floating);
    // The anchor is now the floating window's top centre (750, 405): the window goes under the pointer.
    EXPECT_EQ(first.moveTo, (Point{851, 45}));
    // The window is now the floating one, but dockedFloating is still passed. The rectangle must
    // not be taken again, and the anchor stays: 600 + 1011 - 750 = 861 and 400 + 60 - 405 = 55.
    const DragStep second = drag.Tick({.buttonDown = true,
                                       .cursor = {1011, 60},
                                       .window = {851, 45, 1151, 245},
                                       .dockedFloating = floating});
    EXPECT_EQ(second.takeFloating, std::nullopt);
    EXPECT_EQ(second.moveTo, (Point{861, 55}));
}

TEST(ClickDrag, CancelEndsWithoutAStep) {
    ClickDrag drag;
    drag.Arm({0, 0});
    drag.Cancel();
    // A cancelled drag is no longer armed, so the release that follows reports no end.
    const DragStep step = drag.Tick({.buttonDown = false, .window = {0, 0, 10, 10}});
    EXPECT_FALSE(step.ended);
    EXPECT_FALSE(drag.Armed());
}

} // namespace
} // namespace vt
