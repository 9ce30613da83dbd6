#pragma once

#include "base/geometry.h"

#include <vector>

namespace vt {

// Where the player is drawn inside the area (x, y, w, h). Without centring it fills the area;
// with centring it keeps its own size and sits in the middle, but never left of or above the area.
Rect PlayerDrawBounds(const Rect& area, Size player, bool centre);

// The parts of `area` the player leaves uncovered when drawn at `bounds`: up to eight rectangles
// (four corners, four sides), only the non-empty ones, each inside the area. They are painted
// black.
std::vector<Rect> BlackBars(const Rect& area, const Rect& bounds);

// A requested player size shrunk on one side to the movie's aspect ratio when it is off by more
// than 0.00001. A movie or request without area is left as it is.
Size KeepAspectSize(Size requested, Size movie);

// The player's rectangle of the given size centred in the content area, never left of or above it.
Rect CentreInArea(Size size, const Rect& area);

// A size in pixels as the twips the movie is told of (20 per pixel), kept within 32 bits.
Size SizeInTwips(Size pixels);

// What SizePlayer knows when it is called.
struct SizePlayerRequest {
    Size requested;
    bool force = false;
    bool sizeLocked = false;
    bool keepAspect = false;
    Size movie;       // the movie's frame in pixels
    Size current;     // the control's size now
    Rect contentArea; // inside the border
};

// What SizePlayer does: nothing, or size, notify, place and re-activate the control.
struct SizePlayerPlan {
    bool apply = false;
    Size size;
    Rect bounds;
    Size twips; // the values of the width and height notifications
};

// Decides one SizePlayer call. `lastAsked` is the size of the previous call; a different request
// is remembered there and counts as forced.
SizePlayerPlan PlanSizePlayer(const SizePlayerRequest& request, Size& lastAsked);

} // namespace vt
