/*
 * Decides from plain values where a maximized window goes, how a system command is routed and what
 * the maximize action does. The functions touch no window and keep no state: the caller gathers
 * the inputs and carries out the answer.
 */
#include "window/states/window_state_rules.h"

namespace vt {
namespace {

constexpr std::uintptr_t kScMaximize = 0xF030;

} // namespace

MaximizeLimits MaximizeLimitsFor(std::int32_t monitorMode, const std::optional<NearestMonitor>& nearest,
                                 const Rect& storedWork, bool maximizing) {
    MaximizeLimits limits;
    if (monitorMode == 0 && nearest) {
        // A monitor at left 1920 whose work area starts at 1980 gives x = 60.
        limits.position = {nearest->work.left - nearest->monitor.left,
                           nearest->work.top - nearest->monitor.top};
        limits.size = {nearest->work.Width(), nearest->work.Height()};
        return limits;
    }
    limits.moveToOrigin = maximizing && nearest.has_value();
    const Point origin = nearest ? Point{nearest->monitor.left, nearest->monitor.top} : Point{};
    limits.position = {storedWork.left - origin.x, storedWork.top - origin.y};
    limits.size = {storedWork.Width(), storedWork.Height()};
    return limits;
}

// The mask makes 0xF032 count as 0xF030. A maximize command for a window already maximized is
// ignored.
SystemCommandRoute RouteSystemCommand(std::uintptr_t command, bool maximized) {
    // The low four bits are the system's own.
    if ((command & 0xFFF0) != kScMaximize) return SystemCommandRoute::Default;
    return maximized ? SystemCommandRoute::Ignore : SystemCommandRoute::DefaultMaximizing;
}

MaximizeAction MaximizeActionFor(bool fullScreen, bool maximized, bool anyDockingEdge) {
    if (fullScreen) return MaximizeAction::LeaveFullScreen;
    if (maximized) return MaximizeAction::PostRestore;
    return anyDockingEdge ? MaximizeAction::Nothing : MaximizeAction::PostMaximize;
}

} // namespace vt
