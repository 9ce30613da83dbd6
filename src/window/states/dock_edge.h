#pragma once

#include "base/geometry.h"
#include "config/placement.h"

#include <cstdint>

namespace vt {

// How close to a side of the area a moving window must come to dock there.
inline constexpr std::int32_t kDockSnapDistance = 20;

// The allowed-edges mask: bit 0 left, bit 1 top, bit 2 right, bit 3 bottom, bit 4 floating.
inline constexpr std::uint32_t kAllowLeft = 1u << kEdgeLeft;
inline constexpr std::uint32_t kAllowTop = 1u << kEdgeTop;
inline constexpr std::uint32_t kAllowRight = 1u << kEdgeRight;
inline constexpr std::uint32_t kAllowBottom = 1u << kEdgeBottom;
inline constexpr std::uint32_t kAllowFloating = 1u << 4;

// The mask the docking switches give; floating is always allowed.
std::uint32_t AllowedDockEdges(const DockSwitches& switches);

// Whether the settings enable docking at any edge.
constexpr bool AnyDockingEdge(const DockSwitches& switches) {
    return switches.left || switches.top || switches.right || switches.bottom;
}

// Whether an edge number names one of the four sides of the screen.
constexpr bool IsDockedEdge(std::int32_t edge) {
    return edge >= kEdgeLeft && edge <= kEdgeBottom;
}

// The edge a window moving to `window` would take within `area`: floating when it lies at least the
// snap distance inside every side or no side is allowed; otherwise the allowed side it comes closest
// to within the snap distance (tested top, bottom, left, right; a tie on the left side goes to the
// left side only while it is the wanted edge).
std::int32_t ChooseDockEdge(const Rect& window, const Rect& area, std::uint32_t allowed,
                            std::int32_t wantedEdge);

// The rectangle to offer the shell for a bar at `edge`: the area, stretched to the screen's border on
// the side the bar occupies now (`edgeInUse`), which the area already leaves out.
Rect DockProposal(const Rect& area, const Rect& screen, std::int32_t edgeInUse);

// The bar's rectangle at `edge` from the rectangle the shell allowed: its thickness across the edge
// becomes the docked width (left, right) or height (top, bottom), measured from that edge.
Rect DockThickness(const Rect& allowed, std::int32_t edge, Size docked);

// A docked bar picked up by the pointer: its floating size, centred across on the cursor, its top
// 5 pixels above it.
Rect FloatingAtCursor(const Rect& floating, Point cursor);

// The floating rectangle after a move that ended floating. A bar that floated before the move takes
// the window's rectangle; one that was docked keeps the window's position and, when the window is as
// wide or as high as the area (it still has its docked size), its own size.
Rect FloatingAfterMove(std::int32_t wantedEdge, const Rect& window, const Rect& floating, const Rect& area);

} // namespace vt
