#pragma once

#include "base/geometry.h"

#include <optional>

namespace vt {

struct RegionUpdateInput {
    bool fullScreen = false;
    std::optional<Rect> updateRect; // from the bounds function in full screen; nothing when not set
    Rect monitor;                   // screen coordinates
    Rect window;                    // the window's screen rectangle
};

// Where one frame of a window shaped by a region is drawn and shown.
struct RegionUpdatePlan {
    Rect updateRect;          // the window's new bounds
    bool lockSize = false;    // keep the player's size while only part of the screen is shown
    std::optional<Rect> clip; // full screen: the bitmap area drawn, shaped and shown
    Point source;             // top-left of the bitmap part copied to the window
};

// In a window the whole window is drawn; in full screen the part the bounds function gave (or the
// whole monitor), in bitmap coordinates relative to the monitor.
RegionUpdatePlan PlanRegionUpdate(const RegionUpdateInput& in);

} // namespace vt
