#include "player/intercept/drawing_interception_rules.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(DrawingRules, ScreenDepthTheEngineReports) {
    const struct {
        bool window;
        std::int32_t mode, depth, expected;
    } cases[] = {
        {false, -1, 24, 32}, // before the main window exists
        {true, -1, 24, 24},  // custom full-screen mode: its depth
        {true, -1, 0, 0},    // ... even "the screen's own"
        {true, -2, 24, 16},  // other negative modes ask for 16 bits
        {true, static_cast<std::int32_t>(0x80000004u), 24, 16},
        {true, 0, 24, 32},
        {true, 5, 24, 32},
    };
    for (const auto& c : cases) EXPECT_EQ(BitsPixelAnswer(c.window, c.mode, c.depth), c.expected) << c.mode;
}

TEST(DrawingRules, PenColoursBecomeOpaquePixels) {
    EXPECT_EQ(OpaquePixelOfColour(0x000000FF), 0xFFFF0000u); // red
    EXPECT_EQ(OpaquePixelOfColour(0x00FF0000), 0xFF0000FFu); // blue
    EXPECT_EQ(OpaquePixelOfColour(0x00123456), 0xFF563412u);
    EXPECT_EQ(OpaquePixelOfColour(0x02123456), 0xFF563412u); // the reference's flags byte is dropped
}

TEST(DrawingRules, DibOrientationFollowsTheHeightsSign) {
    EXPECT_EQ(DibOrientationOf(10), 1);
    EXPECT_EQ(DibOrientationOf(0), -1);
    EXPECT_EQ(DibOrientationOf(-10), -1);
}

} // namespace
} // namespace vt
