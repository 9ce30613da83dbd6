/*
 * Decides button pictures, control positions, window dragging and menu enabling from plain values
 * alone. Nothing here keeps state or calls the window, so each answer depends only on the
 * arguments, and the callers must gather current values first.
 */
#include "window/caption/caption_rules.h"

#include "window/caption/button_slots.h"

#include <cmath>

namespace vt {

// The event chooses the state used for the maximize button. In a full screen window that is not
// maximized, a release gives kMaxNormal, while a hover gives kRestoreHover and its end
// kRestoreNormal.
std::size_t SlotForButtonEvent(CaptionButton button, ButtonEvent event, const CaptionWindowState& w) {
    const bool restoreLook = event == ButtonEvent::MouseDown || event == ButtonEvent::MouseUp
                                 ? !w.Normal()
                                 : w.maximized || w.fullScreen;
    switch (button) {
    case CaptionButton::Minimize:
        switch (event) {
        case ButtonEvent::MouseDown:
            return slot::kMinPressed;
        case ButtonEvent::MouseMove:
            return slot::kMinHover;
        default:
            return slot::kMinNormal;
        }
    case CaptionButton::Maximize:
        switch (event) {
        case ButtonEvent::MouseDown:
            return restoreLook ? slot::kRestorePressed : slot::kMaxPressed;
        case ButtonEvent::MouseMove:
            return restoreLook ? slot::kRestoreHover : slot::kMaxHover;
        default:
            return restoreLook ? slot::kRestoreNormal : slot::kMaxNormal;
        }
    case CaptionButton::Close:
        switch (event) {
        case ButtonEvent::MouseDown:
            return slot::kClosePressed;
        case ButtonEvent::MouseMove:
            return slot::kCloseHover;
        default:
            return slot::kCloseNormal;
        }
    }
    return slot::kMinNormal;
}

int ReplaceOnAxis(int position, int extent, bool nearAnchor, bool farAnchor, int windowExtent,
                  int designExtent) {
    // Also guards the division below against a zero design extent.
    if (designExtent <= 0) return position;
    // The far anchor is tested first, so it wins when both are set; the control moves but is not
    // stretched. At position 700 of 800, a window of 1000 gives 900.
    if (farAnchor) return windowExtent + position - designExtent;
    if (nearAnchor) return position;
    const int half = extent / 2;
    // Position 390 with extent 20 has its centre at 400; going from 800 to 1000 moves that to 500,
    // and the control to 490. The product is taken in double, so large extents cannot overflow it.
    const double centre = static_cast<double>(position + half) * windowExtent / designExtent;
    return static_cast<int>(std::nearbyint(centre)) - half;
}

Point ReplaceControl(Point designPlace, Size control, std::uint8_t anchors, Size window, Size design) {
    return {ReplaceOnAxis(designPlace.x, control.width, anchors & anchor::kLeft, anchors & anchor::kRight,
                          window.width, design.width),
            ReplaceOnAxis(designPlace.y, control.height, anchors & anchor::kTop, anchors & anchor::kBottom,
                          window.height, design.height)};
}

bool AllowDragging(const DragQueryInput& in) {
    // This test comes first, so it holds for the caption label as well.
    if ((in.fullScreen || in.maximized) && !in.dragWhenMaximized) return false;
    if (in.target == DragTarget::CaptionLabel) return true;
    if (in.target != DragTarget::Window) return false;
    // With the window's top at 100 and an edge height of 30, a cursor at y 129 drags; from 130 on,
    // click-to-move decides.
    if (in.cursor.y < in.windowTopLeft.y + in.edgeTopHeight) return true;
    return in.clickToMove && !in.innerRect.Contains(in.cursorClient);
}

IconMenuItems IconMenuEnabling(const IconMenuInput& in) {
    const bool plain = !in.maximized && !in.fullScreen;
    IconMenuItems items;
    items.restore = !plain;
    // Docking greys Maximize only; Size and Move stay as the window's state and border allow.
    items.maximize = !in.dockingEnabled && plain;
    items.size = in.sizeableBorder && plain;
    items.move = plain;
    return items;
}

} // namespace vt
