#pragma once

#include "player/render/frame_view.h"

#include <cstdint>

namespace vt {

// Text drawn into a 32-bit bitmap leaves its alpha bytes at 0, which a per-pixel transparent window
// would show as holes. The player's text calls are therefore drawn into a scratch bitmap of the same
// size filled with 0xFF bytes, and what the text changed is moved over with full alpha.

// The byte value the scratch bitmap is filled with before the text is drawn.
constexpr std::uint8_t kTextScratchFill = 0xFF;

// Copies every pixel of `scratch` that is not 0xFFFFFFFF into the same place of `target`, with its
// alpha byte set to 0xFF. Pixels are matched by their place in the picture (each view gives its own
// row order); frames of different sizes are matched over their common part.
void CopyTextPixels(const FrameView& scratch, const MutableFrameView& target);

// The signed height of the scratch bitmap's header: the selected bitmap's height made positive and
// given the row order of the DIB sections the player has been creating (1 bottom-up, -1 top-down).
std::int32_t ScratchBitmapHeight(std::int32_t selectedHeight, std::int32_t dibOrientation);

// The stored row of a pixel row y in a DIB section of the given orientation, for writing pixels
// directly; nothing (-1) for a row outside the bitmap.
std::int32_t DibStoredRow(std::int32_t y, std::int32_t height, std::int32_t dibOrientation);

} // namespace vt
