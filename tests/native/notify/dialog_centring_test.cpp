/*
 * Checks on which ticks the schedule asks for a look at new dialogs, and where a window lands when
 * it is centred on a screen.
 */
#include "commands/notify/dialog_centring.h"

#include <gtest/gtest.h>
#include <vector>

namespace vt {
namespace {

TEST(DialogCentring, LooksAtEverySecondTickOnlyWhenTheWindowCountChanged) {
    DialogCheckSchedule schedule;
    std::size_t windows = 3;
    int counted = 0;
    const auto count = [&] {
        ++counted;
        return windows;
    };
    std::vector<bool> looks;
    for (int tick = 0; tick < 8; ++tick) {
        // Tick 1 looks because the first count, 3, is already news; tick 3 counts 3 again and
        // stays quiet; tick 5 finds 4.
        if (tick == 5) windows = 4; // a message box opens
        looks.push_back(schedule.Tick(count));
    }
    EXPECT_EQ(looks, (std::vector<bool>{false, true, false, false, false, true, false, false}));
    EXPECT_EQ(counted, 4) << "windows are counted on the looking ticks only";
}

TEST(DialogCentring, CentresOnTheScreenRectangle) {
    struct Case {
        Rect screen;
        Size size;
        Point expected;
    };
    // Halves round right or down: (1024 - 201) / 2 = 411.5 gives 1280 + 412 = 1692. A window
    // larger than the screen is not clamped to it.
    for (const Case& c : {Case{{0, 0, 1280, 1024}, {300, 121}, {490, 452}},
                          Case{{1280, 0, 2304, 768}, {201, 100}, {1692, 334}},
                          Case{{-1024, -100, 0, 668}, {100, 100}, {-562, 234}},
                          Case{{0, 0, 640, 480}, {800, 600}, {-80, -60}}}) {
        EXPECT_EQ(CentredOn(c.screen, c.size), c.expected);
    }
}

} // namespace
} // namespace vt
