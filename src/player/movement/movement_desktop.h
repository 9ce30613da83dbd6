#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <vector>

namespace vt {

// A window of the desktop as the movement modes see it: an opaque handle, 0 for none.
using WindowId = std::uintptr_t;

// What the movement modes ask of the desktop and do to the engine's window.
class MovementDesktop {
public:
    virtual ~MovementDesktop() = default;

    // The work area of the primary monitor.
    virtual Rect WorkArea() = 0;
    // The engine's window.
    virtual Rect WindowBounds() = 0;
    // Moves the engine's window to top-left, keeping its size, and repaints it.
    virtual void MoveWindow(Point topLeft) = 0;
    virtual Point CursorPos() = 0;

    // The windows of the desktop, for walking on them.
    // The window the system finds at a screen point (possibly a child window); 0 for none.
    virtual WindowId WindowFromPoint(Point p) = 0;
    // The next window below in the z-order among its siblings; 0 at the bottom.
    virtual WindowId NextBelow(WindowId window) = 0;
    virtual bool IsVisible(WindowId window) = 0;
    // A menu window (class "#32768") is never stood on.
    virtual bool IsMenu(WindowId window) = 0;
    virtual Rect Bounds(WindowId window) = 0;
    // The top-level window a window belongs to (itself for a top-level window).
    virtual WindowId TopLevel(WindowId window) = 0;
    // Every top-level window, the desktop's own included, in no particular order.
    virtual std::vector<WindowId> TopLevelWindows() = 0;
};

// The run-time library's uniform generator: Below(n) is 0 .. n-1, and 0 when n is 0 or less.
class MovementRandom {
public:
    virtual ~MovementRandom() = default;
    virtual std::int32_t Below(std::int32_t n) = 0;
};

} // namespace vt
