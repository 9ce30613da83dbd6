/*
 * Works out where a region-shaped window goes and which part of the bitmap fills it.
 */
#include "player/render/region_update.h"

namespace vt {

RegionUpdatePlan PlanRegionUpdate(const RegionUpdateInput& in) {
    RegionUpdatePlan plan;
    if (!in.fullScreen) {
        plan.updateRect = in.window;
        return plan;
    }
    plan.updateRect = in.updateRect.value_or(in.monitor);
    plan.lockSize = in.updateRect.has_value();
    // With the monitor's left at 1920, an update rectangle starting at 2020 gives a clip left of
    // 100.
    plan.clip = OffsetRect(plan.updateRect, -in.monitor.left, -in.monitor.top);
    plan.source = {plan.clip->left, plan.clip->top};
    return plan;
}

} // namespace vt
