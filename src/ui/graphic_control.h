#pragma once

#include "base/geometry.h"

#include <functional>
#include <vector>
#include <windows.h>

namespace vt::ui {

class GraphicControls;
class Window;

enum class MouseButton { Left, Right, Middle };

// A control without a window of its own: the window it lies on paints it and hands it the mouse
// messages over its rectangle. Pictures, labels and picture buttons of a skinned window are such
// controls, so that they sit on the window's own surface (and its hit tests) rather than in child
// windows.
class GraphicControl {
public:
    GraphicControl() = default;
    GraphicControl(const GraphicControl&) = delete;
    GraphicControl& operator=(const GraphicControl&) = delete;
    virtual ~GraphicControl();

    // In the host window's client coordinates.
    Rect Bounds() const { return bounds_; }
    void SetBounds(const Rect& bounds);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Asks the host window to repaint the control's rectangle.
    void Invalidate() const;
    // The window the control lies on; nullptr while it is on none.
    HWND Host() const;

    // Paints the control into dc, whose origin is the host's client origin.
    virtual void Paint(HDC dc) = 0;

    // Mouse events; points are in the control's own coordinates.
    std::function<void(MouseButton button, Point point)> OnMouseDown;
    std::function<void(MouseButton button, Point point)> OnMouseUp;
    std::function<void(Point point)> OnMouseMove;
    // A left press and release both over the control.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

private:
    friend class GraphicControls;
    GraphicControls* owner_ = nullptr;
    Rect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
};

// The controls without windows of one window, in stacking order (the last added lies on top). It
// paints them and routes the window's mouse messages: a press goes to the enabled control under the
// pointer, which then keeps the mouse until the button is released.
class GraphicControls {
public:
    explicit GraphicControls(const Window& host) : host_(host) {}
    GraphicControls(const GraphicControls&) = delete;
    GraphicControls& operator=(const GraphicControls&) = delete;
    ~GraphicControls();

    HWND Host() const;
    void Add(GraphicControl& control);
    void Remove(GraphicControl& control);
    bool Empty() const { return controls_.empty(); }

    // The topmost visible control at a client point; disabled controls count only when asked for.
    GraphicControl* ControlAt(Point client, bool includeDisabled) const;
    // The control that holds the mouse since a press on it, or nullptr.
    GraphicControl* Captured() const { return captured_; }

    // Paints every visible control, bottom first.
    void Paint(HDC dc) const;

    // One message of the host window: true when a control took it (mouse buttons, moves, double
    // clicks); WM_CAPTURECHANGED ends a control's hold on the mouse and is never taken.
    bool HandleMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    const Window& host_;
    std::vector<GraphicControl*> controls_;
    GraphicControl* captured_ = nullptr;
    MouseButton capturedButton_ = MouseButton::Left;
};

} // namespace vt::ui
