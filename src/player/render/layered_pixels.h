#pragma once

#include "base/geometry.h"
#include "player/render/frame_view.h"

#include <cstdint>
#include <vector>

namespace vt {

// The two per-pixel passes around drawing a newer player into a frame that holds a copy of the
// screen under the window. Pixels the player does not touch must end up fully transparent, and a
// pixel the player painted must stay visible even when it happens to equal the screen.

// Gives every pixel of `area` (frame coordinates, clipped to the frame) the alpha byte 0xFE and
// stores the result in `background`, a tightly packed copy in the frame's row order
// (width x height x 4 bytes). `background` is resized to the frame when it does not fit, so a
// caller that keeps it between frames of one size allocates once.
void MarkCapturedBackground(const MutableFrameView& frame, const Rect& area,
                            std::vector<std::uint8_t>& background);

// Makes every pixel of `area` that still equals its `background` value 0 (fully transparent).
// A `background` of the wrong size is taken as holding nothing.
void ClearUnchangedBackground(const MutableFrameView& frame, const Rect& area,
                              const std::vector<std::uint8_t>& background);

} // namespace vt
