/*
 * Works out where a docking window goes, as rectangle arithmetic that keeps no state. The mask
 * built from the switches limits which edge ChooseDockEdge may pick. DockProposal and
 * DockThickness shape a docked bar's rectangle before and after the shell's answer, while
 * FloatingAtCursor and FloatingAfterMove give the rectangle of a bar that floats.
 */
#include "window/states/dock_edge.h"

namespace vt {

std::uint32_t AllowedDockEdges(const DockSwitches& switches) {
    std::uint32_t mask = kAllowFloating;
    if (switches.left) mask |= kAllowLeft;
    if (switches.top) mask |= kAllowTop;
    if (switches.right) mask |= kAllowRight;
    if (switches.bottom) mask |= kAllowBottom;
    return mask;
}

std::int32_t ChooseDockEdge(const Rect& window, const Rect& area, std::uint32_t allowed,
                            std::int32_t wantedEdge) {
    // Held in 64 bits so that adding it to coordinates near the 32-bit limits cannot overflow.
    const std::int64_t snap = kDockSnapDistance;
    const bool inside =
        std::int64_t{window.left} >= area.left + snap && std::int64_t{window.top} >= area.top + snap &&
        std::int64_t{window.right} <= area.right - snap && std::int64_t{window.bottom} <= area.bottom - snap;
    if (inside || (allowed & (kAllowLeft | kAllowTop | kAllowRight | kAllowBottom)) == 0)
        return kEdgeFloating;

    std::int32_t answer = kEdgeFloating;
    // Shrinks to the gap of the side just matched, so a later side has to be nearer to win. With
    // area {0,0,1000,800} and window {5,10,405,310}, top matches at 10, then left replaces it at
    // 5; were left also 10, top would stay unless left is the wanted edge.
    std::int64_t distance = snap;
    if ((allowed & kAllowTop) && window.top < area.top + distance) {
        answer = kEdgeTop;
        distance = std::int64_t{window.top} - area.top;
    }
    if ((allowed & kAllowBottom) && window.bottom > area.bottom - distance) {
        answer = kEdgeBottom;
        distance = std::int64_t{area.bottom} - window.bottom;
    }
    if ((allowed & kAllowLeft) && (window.left < area.left + distance ||
                                   (window.left == area.left + distance && wantedEdge == kEdgeLeft))) {
        answer = kEdgeLeft;
        distance = std::int64_t{window.left} - area.left;
    }
    if ((allowed & kAllowRight) && window.right > area.right - distance) answer = kEdgeRight;
    return answer;
}

Rect DockProposal(const Rect& area, const Rect& screen, std::int32_t edgeInUse) {
    Rect r = area;
    switch (edgeInUse) {
    case kEdgeLeft:
        r.left = screen.left;
        break;
    case kEdgeTop:
        r.top = screen.top;
        break;
    case kEdgeRight:
        r.right = screen.right;
        break;
    case kEdgeBottom:
        r.bottom = screen.bottom;
        break;
    default:
        break;
    }
    return r;
}

// The side at the edge stays and the opposite one moves: for the right edge, allowed
// {0,0,1920,1080} and docked width 200 give {1720,0,1920,1080}. A floating edge returns the
// rectangle unchanged.
Rect DockThickness(const Rect& allowed, std::int32_t edge, Size docked) {
    Rect r = allowed;
    switch (edge) {
    case kEdgeLeft:
        r.right = r.left + docked.width;
        break;
    case kEdgeTop:
        r.bottom = r.top + docked.height;
        break;
    case kEdgeRight:
        r.left = r.right - docked.width;
        break;
    case kEdgeBottom:
        r.top = r.bottom - docked.height;
        break;
    default:
        break;
    }
    return r;
}

// The half width and the 5 pixels match the anchor ClickDrag::Tick sets when it picks up a docked
// window, so both place the window alike under the pointer.
Rect FloatingAtCursor(const Rect& floating, Point cursor) {
    const std::int32_t left = cursor.x - floating.Width() / 2;
    const std::int32_t top = cursor.y - 5;
    return {left, top, left + floating.Width(), top + floating.Height()};
}

Rect FloatingAfterMove(std::int32_t wantedEdge, const Rect& window, const Rect& floating, const Rect& area) {
    if (wantedEdge == kEdgeFloating) return window;
    Size size{window.Width(), window.Height()};
    // Spanning the area in one dimension is enough: a bar 200 wide and 1080 high in an area 1080
    // high takes the floating size.
    if (window.Width() >= area.Width() || window.Height() >= area.Height())
        size = {floating.Width(), floating.Height()};
    return {window.left, window.top, window.left + size.width, window.top + size.height};
}

} // namespace vt
