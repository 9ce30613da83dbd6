/*
 * Checks three decisions about maximizing a window, each a plain function of its arguments, so no
 * real window is needed. MaximizeLimitsFor gives the maximized position and size,
 * RouteSystemCommand says how a system command is handled, and MaximizeActionFor says what the
 * maximize button does.
 */
#include "geometry_print.h"
#include "window/states/window_state_rules.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// The second monitor stands right of the primary one; its task bar takes 40 pixels at the bottom.
const NearestMonitor kSecond{{1920, 0, 3200, 1024}, {1920, 0, 3200, 984}};

// Positions are relative to the corner of the nearest monitor. The stored area starts at 0 and
// that monitor at 1920, hence -1920. The move to the origin is requested just for mode 1 during a
// maximize command. With no monitor known, mode 0 falls back to the stored area.
TEST(MaximizeLimits, MonitorOrStoredWorkArea) {
    const Rect storedWork{0, 0, 1920, 1040};
    const struct {
        const char* name;
        std::int32_t monitorMode;
        std::optional<NearestMonitor> nearest;
        bool maximizing;
        Point position;
        Size size;
        bool moveToOrigin;
    } cases[] = {
        {"the window's own monitor", 0, kSecond, true, {0, 0}, {1280, 984}, false},
        {"the stored work area", 1, kSecond, true, {-1920, 0}, {1920, 1040}, true},
        {"the stored work area, no command", 1, kSecond, false, {-1920, 0}, {1920, 1040}, false},
        {"no monitor known", 0, std::nullopt, true, {0, 0}, {1920, 1040}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MaximizeLimits limits = MaximizeLimitsFor(c.monitorMode, c.nearest, storedWork, c.maximizing);
        EXPECT_EQ(limits.position, c.position);
        EXPECT_EQ(limits.size, c.size);
        EXPECT_EQ(limits.moveToOrigin, c.moveToOrigin);
    }
    // A work area that does not start at the monitor's corner (a task bar on the left).
    const NearestMonitor leftBar{{0, 0, 1920, 1080}, {60, 0, 1920, 1080}};
    EXPECT_EQ(MaximizeLimitsFor(0, leftBar, {}, false).position, (Point{60, 0}));
}

// Windows uses the low four bits of a system command internally, so 0xF032 must be treated as
// 0xF030, SC_MAXIMIZE. The other rows are restore, screen saver and close.
TEST(SystemCommands, MaximizeIgnoredOrFlaggedOthersDefault) {
    const struct {
        std::uintptr_t command;
        bool maximized;
        SystemCommandRoute route;
    } cases[] = {
        {0xF030, true, SystemCommandRoute::Ignore},
        {0xF030, false, SystemCommandRoute::DefaultMaximizing},
        {0xF032, false, SystemCommandRoute::DefaultMaximizing}, // a double click on the caption
        {0xF032, true, SystemCommandRoute::Ignore},
        {0xF120, true, SystemCommandRoute::Default},
        {0xF140, false, SystemCommandRoute::Default},
        {0xF060, false, SystemCommandRoute::Default},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RouteSystemCommand(c.command, c.maximized), c.route) << std::hex << c.command;
}

// The arguments are full screen, maximized and docking, tested in that order: the first one that
// is true decides.
TEST(MaximizeAction, FullScreenMaximizedOrDocking) {
    EXPECT_EQ(MaximizeActionFor(true, true, true), MaximizeAction::LeaveFullScreen);
    EXPECT_EQ(MaximizeActionFor(false, true, true), MaximizeAction::PostRestore);
    EXPECT_EQ(MaximizeActionFor(false, false, false), MaximizeAction::PostMaximize);
    EXPECT_EQ(MaximizeActionFor(false, false, true), MaximizeAction::Nothing);
}

} // namespace
} // namespace vt
