/*
 * Checks the choice of the monitor area the player starts on. SelectMonitor turns a number into
 * screen and work rectangles, SettingsMonitorNumber derives such a number from three settings
 * values, and ChooseStartupMonitor tries the command line's number, then the settings' number,
 * then the primary rectangles passed in. Messages about numbers that were not found are collected
 * on the way, in the order of the attempts.
 */
#include "window/monitor_select.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// A primary monitor with a task bar at the bottom, and a second one to its left, higher up.
const std::vector<MonitorInfo> kTwo = {
    {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
    {{-1280, -200, 0, 824}, {-1280, -200, 0, 824}},
};
const Rect kPrimary{0, 0, 1920, 1080};
const Rect kPrimaryWork{0, 0, 1920, 1040};

// The result is 2 for one monitor, 1 for all of them and 0 for failure. Number 0 joins the
// rectangles: left is min(0, -1280), top min(0, -200), right max(1920, 0) and bottom max(1080,
// 824), or max(1040, 824) for the work area. Number -1 fails without a message, since it stands
// for no choice.
TEST(SelectMonitor, ByNumberAllOrNone) {
    const struct {
        int n;
        int result;
        Rect screen;
        Rect work;
        bool message;
    } cases[] = {
        {1, 2, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, false},
        {2, 2, {-1280, -200, 0, 824}, {-1280, -200, 0, 824}, false},
        {0, 1, {-1280, -200, 1920, 1080}, {-1280, -200, 1920, 1040}, false},
        {3, 0, {}, {}, true},
        {-1, 0, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        MonitorSelection s = SelectMonitor(kTwo, c.n);
        EXPECT_EQ(s.result, c.result);
        EXPECT_EQ(s.screen, c.screen);
        EXPECT_EQ(s.work, c.work);
        EXPECT_EQ(s.message.has_value(), c.message);
    }
    EXPECT_EQ(SelectMonitor(kTwo, 3).message, "Monitor No. 3 not found!");
}

TEST(SelectMonitor, NoMonitorsEnumeratedFails) {
    // With nothing to join, number 0 fails too, but silently; a message needs a positive number.
    EXPECT_EQ(SelectMonitor({}, 0).result, 0);
    EXPECT_FALSE(SelectMonitor({}, 0).message);
    EXPECT_EQ(SelectMonitor({}, 1).message, "Monitor No. 1 not found!");
}

TEST(SettingsMonitorNumber, ModeFirstMonitorOrIndex) {
    // A first value of 1 wins over the rest and gives 0, all monitors.
    EXPECT_EQ(SettingsMonitorNumber(1, 1, 3), 0);
    EXPECT_EQ(SettingsMonitorNumber(0, 1, 3), 1);
    EXPECT_EQ(SettingsMonitorNumber(0, 0, 3), 3);
    EXPECT_EQ(SettingsMonitorNumber(2, 0, 2), 2);
}

TEST(ChooseStartupMonitor, CommandLineFirstThenSettingsThenPrimary) {
    const struct {
        const char* name;
        std::vector<MonitorInfo> monitors;
        int commandLine;
        int settings;
        int chosen;
        Rect screen;
        std::vector<std::string> messages;
    } cases[] = {
        {"switch wins", kTwo, 2, 1, 2, kTwo[1].monitor, {}},
        {"no switch", kTwo, -1, 2, 2, kTwo[1].monitor, {}},
        {"switch all", kTwo, 0, 2, 0, {-1280, -200, 1920, 1080}, {}},
        {"switch beyond, settings used", kTwo, 3, 2, 2, kTwo[1].monitor, {"Monitor No. 3 not found!"}},
        {"one monitor, /m:2", {kTwo[0]}, 2, 1, 1, kPrimary, {"Monitor No. 2 not found!"}},
        {"both beyond: primary screen",
         {kTwo[0]},
         3,
         4,
         -1,
         kPrimary,
         {"Monitor No. 3 not found!", "Monitor No. 4 not found!"}},
        {"settings index 0 means all", kTwo, -1, 0, 0, {-1280, -200, 1920, 1080}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartupMonitorChoice choice =
            ChooseStartupMonitor(c.monitors, c.commandLine, c.settings, kPrimary, kPrimaryWork);
        EXPECT_EQ(choice.MonitorNumber, c.chosen);
        EXPECT_EQ(choice.screen, c.screen);
        EXPECT_EQ(choice.messages, c.messages);
    }
    // The table compares screens, so the work area of the fallback is checked here.
    StartupMonitorChoice fallback = ChooseStartupMonitor({}, -1, 1, kPrimary, kPrimaryWork);
    EXPECT_EQ(fallback.work, kPrimaryWork);
}

} // namespace
} // namespace vt
