/*
 * Drives the window's movement one tick at a time on a fake desktop and checks where it lands,
 * what the movie is told and in which order. A test picks a mode in the commands, places the
 * window, queues any random numbers and calls Step(). Variables, key presses and moves share one
 * log, so comparing its lines also checks their order. The throwing tests mostly begin with a
 * recorded drag step, which ending the drag turns into a velocity.
 */
#include "commands/command_state.h"
#include "commands/notify/notifier.h"
#include "player/movement/movement_step.h"
#include "tests/native/movement/fake_desktop.h"
#include "tests/native/notify/recording_notices.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vt {
namespace {

using testing::FakeDesktop;
using testing::NoticeLog;
using testing::ScriptedRandom;

using Mover = testing::MovementRig;

// The expected point is the window's top left corner after one step; the expected steps are those
// left for the next tick, with the sign changed where an edge was met.
struct BounceCase {
    const char* name;
    Rect work;
    Rect window;
    std::int32_t stepX, stepY;
    Point expected;
    std::int32_t expectedStepX, expectedStepY;
};

class Bouncing : public ::testing::TestWithParam<BounceCase> {};

TEST_P(Bouncing, StepsAndTurnsRoundAtTheWorkAreasEdges) {
    const BounceCase& c = GetParam();
    Mover m;
    m.commands.MovementMode = CommandState::MoveBouncing;
    m.commands.BounceStepX = c.stepX;
    m.commands.BounceStepY = c.stepY;
    m.desktop.work = c.work;
    m.desktop.own = c.window;
    m.Step();
    EXPECT_EQ(m.At(), c.expected);
    EXPECT_EQ(m.commands.BounceStepX, c.expectedStepX);
    EXPECT_EQ(m.commands.BounceStepY, c.expectedStepY);
    // A step may shift the window but must not resize it, even when an edge cuts the move short.
    EXPECT_EQ(m.desktop.own.Width(), c.window.Width());
    EXPECT_EQ(m.desktop.own.Height(), c.window.Height());
}

// In BottomCorner both axes turn at once: 698 + 5 = 703 is held at 700 and 497 + 5 = 502 at 500.
// In WiderThanTheArea the window is 900 wide, so its right edge can only meet 800 with the left at
// 800 - 900 = -100.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bouncing,
    ::testing::Values(
        // The example: 2 pixels from the right edge it lands on it and turns back.
        BounceCase{"RightEdge", {0, 0, 800, 600}, {698, 10, 798, 110}, 5, 5, {700, 15}, -5, 5},
        BounceCase{"FreeFlight", {0, 0, 800, 600}, {300, 200, 400, 300}, 5, -5, {305, 195}, 5, -5},
        BounceCase{"LeftEdge", {0, 0, 800, 600}, {3, 200, 103, 300}, -5, 5, {0, 205}, 5, 5},
        BounceCase{"BottomCorner", {0, 0, 800, 600}, {698, 497, 798, 597}, 5, 5, {700, 500}, -5, -5},
        BounceCase{"TopOfAnOffsetWorkArea", {0, 40, 800, 600}, {300, 42, 400, 142}, 4, -4, {304, 40}, 4, 4},
        // A window wider than the work area is turned back from both edges in one step; the right
        // edge wins.
        BounceCase{"WiderThanTheArea", {0, 0, 800, 600}, {-2, 10, 898, 110}, -1, 0, {-100, 10}, -1, 0},
        BounceCase{"StandingStill", {0, 0, 800, 600}, {0, 0, 100, 100}, 0, 0, {0, 0}, 0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// The variables carry the distance really moved, not the step: from 698 the edge allows only 700 -
// 698 = 2 of the 5 pixels. The second tick then reports the full turned step, -5, and lands on
// 695.
TEST(MovementNotices, TheMovieHearsTheMoveBeforeTheWindowMovesAndTheKeyUpAfter) {
    Mover m;
    m.commands.MovementMode = CommandState::MoveBouncing;
    m.commands.BounceStepX = 5;
    m.commands.BounceStepY = 5;
    m.commands.MoveNotificationHorizontalVar = u"dx";
    m.commands.MoveNotificationVerticalVar = u"dy";
    m.commands.MoveNotificationKey = 77;
    m.Place(698, 10, 100, 100);
    m.Step();
    EXPECT_EQ(m.log.lines,
              (std::vector<std::string>{"var dx 2", "var dy 5", "down 77", "move 700 15", "up 77"}));
    m.log.lines.clear();
    m.Step();
    EXPECT_EQ(m.log.lines,
              (std::vector<std::string>{"var dx -5", "var dy 5", "down 77", "move 695 20", "up 77"}));
}

TEST(MovementNotices, WithoutSubscriptionsOnlyTheWindowMoves) {
    Mover m;
    m.commands.MovementMode = CommandState::MoveBouncing;
    m.commands.BounceStepX = -3;
    m.Place(100, 100, 50, 50);
    m.Step();
    EXPECT_EQ(m.log.lines, (std::vector<std::string>{"move 97 100"}));
}

// Each pass uses a new rig and sets only one of the two conditions, so each must stop the movement
// by itself.
TEST(MovementStep, NothingMovesWhileADragMovesTheWindowOrTheMovieHasPausedTheModes) {
    for (int pause = 0; pause < 2; ++pause) {
        Mover m;
        m.commands.MovementMode = CommandState::MoveBouncing;
        m.commands.BounceStepX = 5;
        m.Place(100, 100, 50, 50);
        if (pause == 0)
            m.state.DragMoving = true;
        else
            m.commands.PredefinedMovementDisabled = true;
        m.Step();
        EXPECT_TRUE(m.log.lines.empty()) << "pause " << pause;
    }
}

// Besides standing still, these modes must not draw a random number.
TEST(MovementStep, NoneAndUnknownModesStayPut) {
    for (std::int32_t mode : {0, 6, -1}) {
        Mover m;
        m.commands.MovementMode = mode;
        m.Step();
        EXPECT_TRUE(m.log.lines.empty()) << mode;
        EXPECT_TRUE(m.random.asked.empty()) << mode;
    }
}

struct RandomCase {
    const char* name;
    std::vector<std::int32_t> numbers; // Below(9), Below(25) for x, Below(25) for y
    Rect window;
    std::vector<std::string> expected;
};

class RandomMode : public ::testing::TestWithParam<RandomCase> {};

// The second and third numbers become offsets by taking 12 off, giving -12 to 12: in Jitters, 0
// and 24 turn (300, 300) into (288, 312). The result is then held inside the area, so in
// KeptAtTheTopLeft 5 - 12 = -7 becomes 0.
TEST_P(RandomMode, JitterStaysInsideTheWorkArea) {
    const RandomCase& c = GetParam();
    Mover m;
    m.commands.MovementMode = CommandState::MoveRandom;
    m.desktop.work = {0, 0, 800, 600};
    m.desktop.own = c.window;
    // Numbers are handed out in the order they are drawn, so the first decides whether the window
    // moves at all.
    m.random.numbers.assign(c.numbers.begin(), c.numbers.end());
    m.Step();
    EXPECT_EQ(m.log.lines, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomMode,
    ::testing::Values(
        // Below(9) under 3: a third of the ticks do nothing.
        RandomCase{"RestsThisTick", {2}, {300, 300, 400, 400}, {}},
        RandomCase{"Jitters", {3, 0, 24}, {300, 300, 400, 400}, {"move 288 312"}},
        RandomCase{"KeptAtTheTopLeft", {8, 0, 0}, {5, 3, 105, 103}, {"move 0 0"}},
        RandomCase{"KeptAtTheBottomRight", {8, 24, 24}, {695, 495, 795, 595}, {"move 700 500"}},
        // Larger than the area: the right and bottom bounds win.
        RandomCase{"LargerThanTheArea", {8, 12, 12}, {0, 0, 900, 700}, {"move -100 -100"}}),
    [](const auto& test) { return std::string(test.param.name); });

// The distance to the pointer is divided by this number, so 32 covers a small share per tick and 1
// all of it. It has to stay at 1 or more, as 0 can't divide.
TEST(FollowTheMouse, TheDivisorFallsWithTheSpeedParameter) {
    const std::int32_t expected[] = {32, 31, 30, 27, 24, 21, 18, 14, 10, 5, 1};
    for (std::int32_t v = 0; v <= 10; ++v) EXPECT_EQ(FollowMouseDivisor(v), expected[v]) << v;
    // Outside 0..10 the nearest end holds: the window never turns away from the pointer.
    EXPECT_EQ(FollowMouseDivisor(-4), 32);
    EXPECT_EQ(FollowMouseDivisor(11), 1);
    EXPECT_EQ(FollowMouseDivisor(2000), 1);
}

struct FollowCase {
    const char* name;
    std::int32_t speed;
    Point cursor;
    std::vector<std::int32_t> numbers;
    std::vector<std::string> expected;
};

class FollowMouse : public ::testing::TestWithParam<FollowCase> {};

// The window is 100 x 60 at (200, 100): its centre is (250, 130).
TEST_P(FollowMouse, TheWindowsCentreHeadsForThePointer) {
    const FollowCase& c = GetParam();
    Mover m;
    m.commands.MovementMode = CommandState::MoveFollowMouse;
    m.commands.FollowMouseValue = c.speed;
    m.commands.MoveNotificationHorizontalVar = u"h";
    m.commands.MoveNotificationVerticalVar = u"v";
    m.Place(200, 100, 100, 60);
    m.desktop.cursor = c.cursor;
    m.random.numbers.assign(c.numbers.begin(), c.numbers.end());
    m.Step();
    EXPECT_EQ(m.log.lines, c.expected);
}

// FastestJumps: the pointer minus the centre is (1250, -430), and adding that to the corner (200,
// 100) gives (1450, -330). SlowestShare: 100 / 32 gives 3 and -65 / 32 gives -2, cut towards zero.
// In CloseBy both shares would be 0, hence the single pixels. OnThePointer leaves the log empty:
// without a move the variables aren't set either.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowMouse,
    ::testing::Values(
        // Speed 10 puts the centre on the pointer at once, even outside the work area.
        FollowCase{"FastestJumps", 10, {1500, -300}, {}, {"var h 1250", "var v -430", "move 1450 -330"}},
        // Speed 0 divides by 32, truncating.
        FollowCase{"SlowestShare", 0, {250 + 100, 130 - 65}, {}, {"var h 3", "var v -2", "move 203 98"}},
        // Close by on both axes: a pixel each.
        FollowCase{"CloseBy", 0, {255, 120}, {}, {"var h 1", "var v -1", "move 201 99"}},
        // Far on one axis only: the near one waits when the generator says 0 ...
        FollowCase{"NearAxisWaits", 0, {253, 130 + 64}, {0}, {"var h 0", "var v 2", "move 200 102"}},
        // ... and creeps a pixel otherwise.
        FollowCase{"NearAxisCreeps", 0, {253, 130 + 64}, {1}, {"var h 1", "var v 2", "move 201 102"}},
        FollowCase{"OnThePointer", 5, {250, 130}, {}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Throwing, AThrowSlowsByThreePercentATickAndStopsWhenItRoundsToNothing) {
    Mover m;
    m.commands.MovementMode = CommandState::MoveThrowing;
    // Wide enough that the throw, under 700 pixels in all, never meets an edge and turns.
    m.desktop.work = {0, 0, 100000, 600};
    m.Place(0, 200, 100, 100);
    // The drag's last step becomes the starting velocity; ending the drag then clears the step and
    // the dragging flag, without which the ticks below would do nothing.
    RecordDragStep(m.state, 20, 0);
    EndDrag(m.state, m.commands);
    EXPECT_EQ(m.state.DragStepX, 0);
    EXPECT_FALSE(m.state.DragMoving);

    std::int32_t expectedLeft = 0;
    double velocity = 20.0;
    int ticksMoving = 0;
    // Each tick moves by the rounded velocity and slows down afterwards: 20, then 19.4 as 19, then
    // 18.818 as 19. The rounding isn't fed back, so the velocity keeps its fraction and goes on
    // shrinking after the window has stopped. A tick that rounds to 0 must log nothing.
    for (int n = 0; n < 200; ++n) {
        const std::size_t movesBefore = m.log.lines.size();
        m.Step();
        const std::int32_t rounded = static_cast<std::int32_t>(std::nearbyint(velocity));
        expectedLeft += rounded;
        velocity *= 0.97;
        EXPECT_EQ(m.At().x, expectedLeft) << "tick " << n;
        EXPECT_EQ(m.log.lines.size() > movesBefore, rounded != 0) << "tick " << n;
        if (rounded != 0) ++ticksMoving;
        EXPECT_NEAR(m.state.ThrowVelocityX, 20.0 * std::pow(0.97, n + 1), 1e-9);
    }
    // 20 x 0.97^n rounds to 0 from n = 122 on.
    EXPECT_EQ(ticksMoving, 122);
    EXPECT_EQ(m.At().y, 200);
}

TEST(Throwing, TheVelocityTurnsRoundAtTheEdgesAndVanishesBelowAMillionth) {
    Mover m;
    m.commands.MovementMode = CommandState::MoveThrowing;
    // Across, 690 + 15 = 705 is held at 700; down, 5 - 8 = -3 is held at 0. Both velocities change
    // sign and are then slowed as usual.
    m.Place(690, 5, 100, 100);
    m.state.ThrowVelocityX = 15.0;
    m.state.ThrowVelocityY = -7.5; // rounds to -8 (half to even)
    m.Step();
    EXPECT_EQ(m.At(), (Point{700, 0}));
    EXPECT_DOUBLE_EQ(m.state.ThrowVelocityX, -15.0 * 0.97);
    EXPECT_DOUBLE_EQ(m.state.ThrowVelocityY, 7.5 * 0.97);

    // The limit applies after slowing and to the size without the sign: 0.00000102 x 0.97 falls
    // just under a millionth and becomes 0, while -0.00000194 is still large enough to stay.
    m.state.ThrowVelocityX = 0.00000102;
    m.state.ThrowVelocityY = -0.000002;
    m.log.lines.clear();
    m.Step();
    EXPECT_TRUE(m.log.lines.empty());
    EXPECT_EQ(m.state.ThrowVelocityX, 0.0);
    EXPECT_NEAR(m.state.ThrowVelocityY, -0.00000194, 1e-12);
}

// A drag that ends in another mode leaves the velocity at 0. The same drag is then repeated in
// throwing mode, so the mode alone makes the difference.
TEST(Throwing, OnlyTheThrowingModeTakesTheDragsLastStep) {
    Mover m;
    m.commands.MovementMode = CommandState::MoveBouncing;
    RecordDragStep(m.state, 12, -4);
    EXPECT_TRUE(m.state.DragMoving);
    EndDrag(m.state, m.commands);
    EXPECT_EQ(m.state.ThrowVelocityX, 0.0);
    EXPECT_EQ(m.state.ThrowVelocityY, 0.0);

    m.commands.MovementMode = CommandState::MoveThrowing;
    RecordDragStep(m.state, 12, -4);
    EndDrag(m.state, m.commands);
    EXPECT_EQ(m.state.ThrowVelocityX, 12.0);
    EXPECT_EQ(m.state.ThrowVelocityY, -4.0);
    EXPECT_EQ(m.state.DragStepX, 0);
    EXPECT_EQ(m.state.DragStepY, 0);
}

} // namespace
} // namespace vt
