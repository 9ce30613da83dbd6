#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <optional>

namespace vt {

// The monitor nearest to the window, when the system knows it.
struct NearestMonitor {
    Rect monitor;
    Rect work;
};

// The maximized position and size WM_GETMINMAXINFO gives a skinned window, and whether the window
// first moves to (0, 0) (a maximize command under way on a known monitor).
struct MaximizeLimits {
    Point position; // relative to the monitor's origin
    Size size;
    bool moveToOrigin = false;
};

// With `MonitorMode` 0 on a known monitor the window maximizes over that monitor's work area;
// otherwise over the stored work rectangle (the selected monitor's, or all of them).
MaximizeLimits MaximizeLimitsFor(std::int32_t monitorMode, const std::optional<NearestMonitor>& nearest,
                                 const Rect& storedWork, bool maximizing);

// What the window states do with a system command. (The screen saver and the task list, which the
// settings may block, are refused by the hook bridge.)
enum class SystemCommandRoute {
    Default,           // the default handling
    DefaultMaximizing, // the default handling, with the maximize-in-progress flag set meanwhile
    Ignore,            // answered 0, nothing done
};

SystemCommandRoute RouteSystemCommand(std::uintptr_t command, bool maximized);

// What the maximize action (menu item, internal command, double click above the player) does.
enum class MaximizeAction {
    LeaveFullScreen,
    PostRestore,  // the window is maximized
    PostMaximize, // it is not
    Nothing,      // maximizing is not for a window that docks
};

MaximizeAction MaximizeActionFor(bool fullScreen, bool maximized, bool anyDockingEdge);

} // namespace vt
