#pragma once

#include "standin/player/core/runtime.h"

namespace standin {

class Vm;

// Where the stage lands: pixel = twips * scale + offset.
struct StageMapping {
    double scale = 0;
    double offsetX = 0, offsetY = 0;
};

// ShowAll fits the view (the stage, or options.viewTwips) into the bounds uniformly and centres it.
// NoScale draws 20 twips to a pixel with the view's centre on the bounds' centre; a zoomed view
// magnifies by how much smaller than the stage it is.
StageMapping MapStage(const PixelRect& stageTwips, const RenderOptions& options);

// Paints the background over the bounds (unless transparent), then everything on the stage, clipped
// to the bounds and the surface. Painted pixels get alpha 0xFF; others keep what they had.
void RenderStage(Vm& vm, Surface& surface, const RenderOptions& options);

} // namespace standin
