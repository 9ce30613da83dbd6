#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <optional>

namespace vt {

// The smallest window the user can size the main window to.
inline constexpr std::int32_t kMinimumWindowWidth = 70;
inline constexpr std::int32_t kMinimumWindowHeight = 40;

// The edge or corner a WM_SIZING drags (its wParam).
enum class SizingEdge : std::uint32_t {
    Left = 1,
    Right = 2,
    Top = 3,
    TopLeft = 4,
    TopRight = 5,
    Bottom = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

// The window's size kept in proportion to the movie: extra is what the window adds around the
// player (border and caption).
struct AspectRule {
    Size movie;
    Size extra;
};

// What the main window knows while the user drags a border.
struct SizingRequest {
    std::uint32_t edge = 0; // a SizingEdge; other values leave the rectangle alone
    Rect rect;              // the rectangle the drag proposes
    Size maximum;           // the rectangle spanning all monitors
    std::optional<AspectRule> keepAspect;
    Point cursor;       // screen position of the pointer
    Rect currentBounds; // the window's bounds before this step
    // Set while the window is docked at an edge: the thickness of the bar across that edge (its
    // width for the left and right edges, its height for the top and bottom) stays the stored one
    // and the other side keeps the current size, whatever is dragged.
    std::optional<std::int32_t> dockedEdge;
    Size dockedSize;
};

// The rectangle WM_SIZING gives back: the dragged edges limited to the minimum and the maximum size,
// and with keepAspect the movie's proportions kept.
Rect ApplySizingRules(const SizingRequest& request);

// A window size limited to the maximum and raised to the minimum, keeping the top-left corner.
Rect LimitWindowSize(const Rect& rect, Size maximum);

// MulDiv as the system has it: a x b / c rounded half away from zero; -1 when c is 0 or the result does
// not fit in 32 bits.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

} // namespace vt
