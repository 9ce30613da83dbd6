#pragma once

#include "standin/player/core/display_list.h"
#include "standin/player/core/movie.h"
#include "standin/player/core/runtime.h"

namespace standin {

// Where the stage lands: pixel = twips * scale + offset.
struct StageMapping {
    double scale = 0;
    double offsetX = 0, offsetY = 0;
};

// ShowAll fits the view (the stage, or options.viewTwips) into the bounds uniformly and centres it.
// NoScale draws 20 twips to a pixel with the view's centre on the bounds' centre; a zoomed view
// magnifies by how much smaller than the stage it is.
StageMapping MapStage(const PixelRect& stageTwips, const RenderOptions& options);

// Paints the background over the bounds (unless transparent), then the display list, clipped to
// the bounds and the surface.
void RenderStage(const Movie& movie, const DisplayList& list, Surface& surface, const RenderOptions& options);

} // namespace standin
