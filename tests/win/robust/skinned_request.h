#pragma once

#include "tools/pack/pack_builder.h"

namespace vt::e2e {

// Dresses a projector in a skin: a border of pictures with a region cut by a key colour, a picture in
// every caption-button slot, sizing by the border, no system frame.
void WearSkin(PackRequest& request);

} // namespace vt::e2e
