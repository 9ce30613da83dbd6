#pragma once

#include "player/movement/movement_desktop.h"

#include <windows.h>

namespace vt {

// The desktop of the system and the engine's own window.
class WindowMovementDesktop : public MovementDesktop {
public:
    explicit WindowMovementDesktop(HWND window) : window_(window) {}

    Rect WorkArea() override;
    Rect WindowBounds() override;
    void MoveWindow(Point topLeft) override;
    Point CursorPos() override;
    WindowId WindowFromPoint(Point p) override;
    WindowId NextBelow(WindowId window) override;
    bool IsVisible(WindowId window) override;
    bool IsMenu(WindowId window) override;
    Rect Bounds(WindowId window) override;
    WindowId TopLevel(WindowId window) override;
    std::vector<WindowId> TopLevelWindows() override;

private:
    HWND window_;
};

// The virtual screen: the rectangle around all monitors.
Rect VirtualScreenBounds();

} // namespace vt
