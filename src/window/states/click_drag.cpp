/*
 * Turns a left press into a window drag driven by timer ticks. StartsClickDrag judges the press,
 * Arm stores its point, and Tick then compares the cursor with that anchor until the button is up.
 * Positions come from start_ plus the whole offset since the anchor, not from summed steps, so a
 * late tick loses no distance.
 */
#include "window/states/click_drag.h"

#include <cstdlib>

namespace vt {

bool StartsClickDrag(const DragStartConditions& c) {
    if (!c.clickToMove) return false;
    if ((c.fullScreen || c.maximized) && !c.dragWhenMaximized) return false;
    if (!c.dragWhileCaptured && c.mouseCaptured) return false;
    if (c.overOwnControl) return false;
    if ((!c.dragArmed && c.dragWhileCaptured) || c.arrowCursor) return true;
    return c.customCursor;
}

void ClickDrag::Arm(Point cursor) {
    armed_ = true;
    moving_ = false;
    tookFloating_ = false;
    anchor_ = cursor;
    lastStep_ = {};
}

void ClickDrag::Cancel() {
    armed_ = false;
    moving_ = false;
}

DragStep ClickDrag::Tick(const DragTick& tick) {
    DragStep step;
    if (!armed_) return step;
    if (!tick.buttonDown) {
        Cancel();
        step.ended = true;
        step.lastStep = lastStep_;
        return step;
    }
    Rect window = tick.window;
    // The anchor shifts to the top centre of the floating rectangle, so the window lands under the
    // pointer: floating {100,100,300,200} gives anchor (200,105), and a cursor at (500,405) moves
    // the window to (400,400).
    if (tick.dockedFloating && !tookFloating_ && !(tick.cursor == anchor_)) {
        tookFloating_ = true;
        window = *tick.dockedFloating;
        step.takeFloating = window;
        anchor_ = {window.left + window.Width() / 2, window.top + 5};
    }
    const std::int64_t dx = std::int64_t{tick.cursor.x} - anchor_.x;
    const std::int64_t dy = std::int64_t{tick.cursor.y} - anchor_.y;
    if (!moving_) {
        if (std::llabs(dx) < kDragThreshold && std::llabs(dy) < kDragThreshold) return step;
        moving_ = true;
        // Fixed once per drag; refreshing it while moving would add the same offset again.
        start_ = {window.left, window.top};
    }
    const Point target{static_cast<std::int32_t>(start_.x + dx), static_cast<std::int32_t>(start_.y + dy)};
    lastStep_ = {target.x - window.left, target.y - window.top};
    step.moving = true;
    step.lastStep = lastStep_;
    if (!(target == Point{window.left, window.top})) step.moveTo = target;
    return step;
}

} // namespace vt
