#include "commands/command_state.h"
#include "commands/notify/notifier.h"
#include "player/movement/movement_step.h"
#include "player/movement/window_walk.h"
#include "tests/native/movement/fake_desktop.h"
#include "tests/native/notify/recording_notices.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace vt {
namespace {

using testing::FakeDesktop;
using testing::NoticeLog;
using testing::ScriptedRandom;

constexpr WindowId kDesktopWindow = 1;
constexpr WindowId kPlatform = 2;

// An 800 x 600 desktop (the system's desktop window at the bottom), a platform from (200, 400) to
// (600, 450), and the engine's 100 x 100 window above it, walking on windows.
struct Walker : testing::MovementRig {
    explicit Walker(std::int32_t bounciness = 0) {
        commands.MovementMode = CommandState::MoveOnTop;
        commands.OnTopValue = bounciness;
        commands.MoveNotificationVerticalVar = u"dy";
        state.Desktop = {0, 0, 800, 600};
        desktop.windows = {{kPlatform, {200, 400, 600, 450}}, {kDesktopWindow, {0, 0, 800, 600}}};
        desktop.own = {350, 100, 450, 200};
    }
    // Steps until the phase is reached, at most `limit` times; the vertical moves made on the way.
    std::vector<std::int32_t> StepUntil(std::int32_t phase, int limit) {
        std::vector<std::int32_t> drops;
        for (int i = 0; i < limit && !(i > 0 && state.WalkPhase == phase); ++i) {
            log.lines.clear();
            Step();
            for (const std::string& line : log.lines)
                if (line.rfind("var dy ", 0) == 0) drops.push_back(std::stoi(line.substr(7)));
        }
        return drops;
    }
};

TEST(WindowAtPoint, FindsTheVisibleTopLevelWindowUnderAPoint) {
    NoticeLog log;
    FakeDesktop desktop(log);
    desktop.windows = {
        {10, {0, 0, 50, 50}, 0, false},      // hidden, on top
        {11, {0, 0, 50, 50}, 0, true, true}, // a menu
        {12, {10, 10, 20, 20}, 13},          // a child of 13
        {13, {0, 0, 100, 100}},              // top-level
        {kDesktopWindow, {0, 0, 800, 600}},
    };
    EXPECT_EQ(WindowAtPoint(desktop, {5, 5}), 13u) << "hidden and menu windows are passed over";
    EXPECT_EQ(WindowAtPoint(desktop, {15, 15}), 13u) << "a child stands for its top-level window";
    EXPECT_EQ(WindowAtPoint(desktop, {100, 100}), kDesktopWindow) << "right and bottom edges are outside";
    EXPECT_EQ(WindowAtPoint(desktop, {900, 5}), 0u);

    // The system's answer does not hold the point (the windows moved meanwhile): walk on down.
    desktop.systemAnswer = 10;
    EXPECT_EQ(WindowAtPoint(desktop, {60, 60}), 13u);
}

TEST(WindowAtPoint, TopEdgesAndTheSurfaceBelow) {
    NoticeLog log;
    FakeDesktop desktop(log);
    desktop.windows = {
        {5, {100, 300, 200, 350}}, {6, {0, 320, 400, 500}}, {kDesktopWindow, {0, 0, 800, 600}}};
    EXPECT_TRUE(OnTopEdge(desktop, {150, 300}, 5, 1));
    EXPECT_TRUE(OnTopEdge(desktop, {150, 301}, 5, 1));
    EXPECT_FALSE(OnTopEdge(desktop, {150, 302}, 5, 1));
    EXPECT_FALSE(OnTopEdge(desktop, {150, 299}, 5, 1));
    EXPECT_FALSE(OnTopEdge(desktop, {150, 300}, 0, 1));

    EXPECT_EQ(SurfaceBelow(desktop, {150, 100}, kDesktopWindow, 600), (Point{150, 300}));
    // Standing on window 5, the next surface below is not its bottom but window 6's top edge,
    // where 6 shows: beside 5.
    EXPECT_EQ(SurfaceBelow(desktop, {250, 100}, kDesktopWindow, 600), (Point{250, 320}));
    EXPECT_EQ(SurfaceBelow(desktop, {150, 300}, 5, 600), (Point{150, 900})) << "6's top is hidden by 5";
    EXPECT_EQ(SurfaceBelow(desktop, {150, 100}, 5, 150), (Point{150, 250})) << "the search is bounded";
}

// The search as the walk down one pixel at a time, for comparison.
Point PixelByPixel(FakeDesktop& desktop, Point p, WindowId excluded, std::int32_t steps) {
    for (std::int32_t i = 0; i < steps; ++i) {
        ++p.y;
        const WindowId window = WindowAtPoint(desktop, p);
        if (window != 0 && window != excluded && desktop.Bounds(window).top == p.y) return p;
    }
    return p;
}

TEST(WindowAtPoint, TheSurfaceBelowIsWhereAPixelByPixelWalkStops) {
    std::mt19937 generator(13);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator); };
    for (int layout = 0; layout < 200; ++layout) {
        NoticeLog log;
        FakeDesktop desktop(log);
        const int count = 1 + below(8);
        for (int i = 0; i < count; ++i) {
            const int left = below(300), top = below(300);
            const WindowId id = static_cast<WindowId>(10 + i);
            desktop.windows.push_back(
                {id, {left, top, left + 1 + below(200), top + 1 + below(200)}, 0, below(4) != 0});
            // Now and then a child window, found for its parent.
            if (below(3) == 0)
                desktop.windows.insert(
                    desktop.windows.end() - 1,
                    {static_cast<WindowId>(100 + i), {left, top + 5, left + 20, top + 30}, id});
        }
        desktop.windows.push_back({kDesktopWindow, {0, 0, 800, 600}});
        for (int probe = 0; probe < 10; ++probe) {
            const Point p{below(400), below(400) - 50};
            const WindowId excluded = WindowAtPoint(desktop, p);
            const std::int32_t steps = below(600);
            ASSERT_EQ(SurfaceBelow(desktop, p, excluded, steps), PixelByPixel(desktop, p, excluded, steps))
                << "layout " << layout << " at " << p.x << "," << p.y;
        }
    }
}

TEST(WalkingOnWindows, FallsFasterEachTickAndLandsExactlyOnTheWindowBelow) {
    Walker w;
    w.random.numbers = {0}; // the walking direction: left
    const std::vector<std::int32_t> drops = w.StepUntil(MovementState::WalkWalking, 100);
    ASSERT_EQ(w.state.WalkPhase, MovementState::WalkWalking);
    // 200 pixels down: 1, 2, ..., 19 (190), then the last 10.
    std::vector<std::int32_t> expected;
    for (std::int32_t d = 1; d <= 19; ++d) expected.push_back(d);
    expected.push_back(10);
    EXPECT_EQ(drops, expected);
    EXPECT_EQ(w.desktop.own.bottom, 400);
    EXPECT_EQ(w.state.GroundWindow, kPlatform);
    EXPECT_EQ(w.commands.BounceStepX, -1);
}

TEST(WalkingOnWindows, WalksAlongTheTopEdgeAndFallsOffItsEnd) {
    Walker w;
    w.random.numbers = {1}; // the walking direction: right
    w.StepUntil(MovementState::WalkWalking, 100);
    ASSERT_EQ(w.commands.BounceStepX, 1);

    // The feet start at x = 400 and stay on the platform up to x = 599.
    for (int i = 0; i < 199; ++i) {
        w.log.lines.clear();
        w.Step();
        ASSERT_EQ(w.state.WalkPhase, MovementState::WalkWalking) << "step " << i;
        EXPECT_EQ(w.log.lines,
                  (std::vector<std::string>{"var dy 0", "move " + std::to_string(351 + i) + " 300"}));
    }
    EXPECT_EQ(w.desktop.own.left + 50, 599);
    w.Step();
    EXPECT_EQ(w.desktop.own.left + 50, 600);
    // Off the end: the next step finds the desktop under the feet and starts the fall.
    w.log.lines.clear();
    w.Step();
    EXPECT_TRUE(w.log.lines.empty());
    EXPECT_EQ(w.state.WalkPhase, MovementState::WalkFalling);
    EXPECT_EQ(w.state.GroundWindow, kDesktopWindow);
    EXPECT_EQ(w.commands.BounceStepY, 1);
}

TEST(WalkingOnWindows, WithNothingBelowItFallsOutOfTheDesktopAndComesBackFromAbove) {
    Walker w;
    w.desktop.windows = {{kDesktopWindow, {0, 0, 800, 600}}};
    w.random.numbers = {123};
    int steps = 0;
    while (w.state.WalkPhase != MovementState::WalkStart || steps == 0) {
        w.Step();
        ASSERT_LT(++steps, 100);
    }
    // Re-entered above the desktop at the random x, the fall speed back to 1.
    EXPECT_EQ(w.desktop.own, (Rect{123, -100, 223, 0}));
    EXPECT_EQ(w.commands.BounceStepY, 1);
    EXPECT_EQ(w.random.asked.back(), 800 - 100);
}

TEST(WalkingOnWindows, ABouncyWindowBouncesLowerEachTimeBeforeItLands) {
    Walker w(5);
    const std::vector<std::int32_t> drops = w.StepUntil(MovementState::WalkWalking, 400);
    ASSERT_EQ(w.state.WalkPhase, MovementState::WalkWalking);
    EXPECT_EQ(w.desktop.own.bottom, 400);

    // Each rebound (a run of upward moves) is shorter than the one before.
    std::vector<std::int32_t> heights;
    std::int32_t rise = 0;
    for (std::int32_t d : drops) {
        if (d < 0) {
            rise -= d;
        } else if (rise > 0) {
            heights.push_back(rise);
            rise = 0;
        }
    }
    ASSERT_GE(heights.size(), 2u);
    for (std::size_t i = 1; i < heights.size(); ++i) EXPECT_LT(heights[i], heights[i - 1]);
    // The rebound is half the fall's top speed (19) plus one, slowed by a pixel before the first
    // move up.
    const auto firstUp = std::find_if(drops.begin(), drops.end(), [](std::int32_t d) { return d < 0; });
    ASSERT_NE(firstUp, drops.end());
    EXPECT_EQ(*firstUp, -9);
}

} // namespace
} // namespace vt
