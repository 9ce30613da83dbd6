#pragma once

#include "ui/gdi_object.h"
#include "ui/pixel_image.h"
#include "window/skin/form_edge_rules.h"

namespace vt {

// The region of the picture's pixels outside the transparent ranges, built batch by batch and
// OR-combined. A picture with no such pixel gives an empty region. Throws std::runtime_error when a
// region cannot be made.
ui::UniqueRegion RegionFromPicture(const ui::PixelImage& picture, const TransparentRanges& transparent);

} // namespace vt
