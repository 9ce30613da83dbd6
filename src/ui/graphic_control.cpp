/*
 * Keeps windowless controls in a non-owning list and lets them share one host window for painting
 * and mouse input. Control and list point at each other, and both destructors undo the link, so
 * either may go first. A press makes the control under the pointer the captured one; later mouse
 * messages go to it until the same button is released, the capture moves to another window or the
 * control is removed.
 */
#include "ui/graphic_control.h"

#include "ui/window.h"
#include "win32/rect.h"

#include <algorithm>
#include <windowsx.h>

namespace vt::ui {
namespace {

struct MouseMessage {
    enum class Kind { Down, Up, DoubleClick, Move, Other } kind = Kind::Other;
    MouseButton button = MouseButton::Left;
};

MouseMessage Classify(UINT message) {
    using Kind = MouseMessage::Kind;
    switch (message) {
    case WM_LBUTTONDOWN:
        return {Kind::Down, MouseButton::Left};
    case WM_RBUTTONDOWN:
        return {Kind::Down, MouseButton::Right};
    case WM_MBUTTONDOWN:
        return {Kind::Down, MouseButton::Middle};
    case WM_LBUTTONUP:
        return {Kind::Up, MouseButton::Left};
    case WM_RBUTTONUP:
        return {Kind::Up, MouseButton::Right};
    case WM_MBUTTONUP:
        return {Kind::Up, MouseButton::Middle};
    case WM_LBUTTONDBLCLK:
        return {Kind::DoubleClick, MouseButton::Left};
    case WM_RBUTTONDBLCLK:
        return {Kind::DoubleClick, MouseButton::Right};
    case WM_MBUTTONDBLCLK:
        return {Kind::DoubleClick, MouseButton::Middle};
    case WM_MOUSEMOVE:
        return {Kind::Move, MouseButton::Left};
    default:
        return {};
    }
}

} // namespace

GraphicControl::~GraphicControl() {
    if (owner_) owner_->Remove(*this);
}

void GraphicControl::SetBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    // The old rectangle is invalidated before the change and the new one after it, so the host
    // repaints both the spot left and the spot taken.
    Invalidate();
    bounds_ = bounds;
    Invalidate();
}

void GraphicControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Not done through Invalidate, which skips hidden controls: the area of a control just hidden
    // must be repainted too.
    const RECT r = win32::ToRECT(bounds_);
    if (HWND host = Host()) ::InvalidateRect(host, &r, TRUE);
}

void GraphicControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Invalidate();
}

void GraphicControl::Invalidate() const {
    if (!visible_) return;
    const RECT r = win32::ToRECT(bounds_);
    if (HWND host = Host()) ::InvalidateRect(host, &r, TRUE);
}

HWND GraphicControl::Host() const {
    return owner_ ? owner_->Host() : nullptr;
}

GraphicControls::~GraphicControls() {
    for (GraphicControl* control : controls_) control->owner_ = nullptr;
}

HWND GraphicControls::Host() const {
    return host_.Handle();
}

void GraphicControls::Add(GraphicControl& control) {
    if (control.owner_ == this) return;
    if (control.owner_) control.owner_->Remove(control);
    controls_.push_back(&control);
    control.owner_ = this;
    control.Invalidate();
}

void GraphicControls::Remove(GraphicControl& control) {
    if (control.owner_ != this) return;
    // Must come before owner_ is cleared, as the host window is found through it.
    control.Invalidate();
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
    control.owner_ = nullptr;
    if (captured_ == &control) {
        // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED to the host before it
        // returns.
        captured_ = nullptr;
        if (::GetCapture() == Host()) ::ReleaseCapture();
    }
}

GraphicControl* GraphicControls::ControlAt(Point client, bool includeDisabled) const {
    // Backwards, so that where rectangles overlap the control added last, which is painted on top,
    // wins.
    for (auto i = controls_.rbegin(); i != controls_.rend(); ++i) {
        GraphicControl* control = *i;
        if (control->visible_ && (includeDisabled || control->enabled_) && control->bounds_.Contains(client))
            return control;
    }
    return nullptr;
}

void GraphicControls::Paint(HDC dc) const {
    for (GraphicControl* control : controls_) {
        if (!control->visible_ || control->bounds_.Empty()) continue;
        // Each control is clipped to its own rectangle, and the restore also undoes what its Paint
        // left selected or set in dc.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, control->bounds_.left, control->bounds_.top, control->bounds_.right,
                            control->bounds_.bottom);
        control->Paint(dc);
        ::RestoreDC(dc, saved);
    }
}

bool GraphicControls::HandleMouseMessage(UINT message, WPARAM, LPARAM lParam) {
    using Kind = MouseMessage::Kind;
    if (message == WM_CAPTURECHANGED) {
        // A message naming the host itself as the new holder leaves the control's hold in place.
        if (reinterpret_cast<HWND>(lParam) != Host()) captured_ = nullptr;
        return false;
    }
    const MouseMessage mouse = Classify(message);
    if (mouse.kind == Kind::Other) return false;
    // The coordinates are read as signed: while the mouse is captured they can lie left of or
    // above the client area.
    const Point client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    GraphicControl* target = captured_ ? captured_ : ControlAt(client, false);
    if (!target) return false;
    // With bounds starting at x = 40, a pointer at 55 gives 15; a captured control can also get
    // -10, for a pointer at 30.
    const Point local{client.x - target->bounds_.left, client.y - target->bounds_.top};

    switch (mouse.kind) {
    case Kind::Down:
    case Kind::DoubleClick:
        // A second button pressed during a hold goes to the same control but does not take the
        // hold over: after left down, right down and right up, the left button still holds.
        if (!captured_) {
            captured_ = target;
            capturedButton_ = mouse.button;
            ::SetCapture(Host());
        }
        if (mouse.kind == Kind::DoubleClick && mouse.button == MouseButton::Left && target->OnDblClick)
            target->OnDblClick();
        if (target->OnMouseDown) target->OnMouseDown(mouse.button, local);
        break;
    case Kind::Up: {
        const bool ends = captured_ == target && capturedButton_ == mouse.button;
        if (ends) {
            // The hold ends before OnMouseUp runs, so the handler already finds Captured() null.
            captured_ = nullptr;
            if (::GetCapture() == Host()) ::ReleaseCapture();
        }
        // Taken before OnMouseUp, which may move the control. A release outside the rectangle
        // gives OnMouseUp but no click.
        const bool inside = target->bounds_.Contains(client);
        if (target->OnMouseUp) target->OnMouseUp(mouse.button, local);
        // A mouse-up handler may have taken the control away.
        const bool stillHere = std::find(controls_.begin(), controls_.end(), target) != controls_.end();
        if (ends && inside && stillHere && mouse.button == MouseButton::Left && target->OnClick)
            target->OnClick();
        break;
    }
    case Kind::Move:
        if (target->OnMouseMove) target->OnMouseMove(local);
        break;
    case Kind::Other:
        break;
    }
    return true;
}

} // namespace vt::ui
