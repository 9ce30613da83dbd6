/*
 * Works out, without touching a window, which screen area a layered frame updates, which bitmap
 * part it shows and where the window goes. In full screen, screen rectangles become bitmap
 * coordinates by subtracting the monitor's corner.
 */
#include "player/render/layered_update.h"

#include <algorithm>

namespace vt {

MoveRequestAction MoveRequestActionFor(bool opaquePlayer) {
    return opaquePlayer ? MoveRequestAction::PostMoveMessage : MoveRequestAction::RepaintFrame;
}

LayeredUpdatePlan PlanLayeredUpdate(const LayeredUpdateInput& in) {
    LayeredUpdatePlan plan;
    Rect area;
    if (in.fullScreen) {
        plan.updateRect = in.updateRect.value_or(in.monitor);
        // On a monitor whose corner is (1920, 0), an update from (2020, 50) starts at (100, 50) in
        // the bitmap.
        area = OffsetRect(plan.updateRect, -in.monitor.left, -in.monitor.top);
        plan.frameArea = area;
    } else {
        area = {0, 0, in.window.Width(), in.window.Height()};
        plan.updateRect = in.window;
    }
    if (plan.updateRect.Empty()) plan.updateRect = in.window;
    if (in.fullScreen) plan.updateRect = IntersectRect(plan.updateRect, in.monitor);

    plan.destination = in.moveToPending ? in.moveTarget : Point{plan.updateRect.left, plan.updateRect.top};
    plan.size = {plan.updateRect.Width(), plan.updateRect.Height()};
    // An update reaching past the monitor's left or top edge was cut there above, so its source
    // starts at 0.
    plan.source = in.fullScreen ? Point{std::max(area.left, 0), std::max(area.top, 0)} : Point{0, 0};
    plan.pixelArea = IntersectRect(area, {0, 0, in.bitmap.width, in.bitmap.height});
    plan.capture = in.fullScreen ? Point{in.window.left, in.window.top} : plan.destination;
    plan.moveWindow = !in.fullScreen && in.moveToPending;
    return plan;
}

} // namespace vt
