#pragma once

#include "standin/player/core/runtime.h"

#include <windows.h>

namespace standin {

// Paints the runtime's current frame into any device context, in bounds given in the DC's logical
// coordinates. A 32-bit DIB section selected into the DC is painted in place, so untouched pixels
// keep their values; any other DC goes through a temporary 32-bit bitmap copied from and back to it.
// The DC's clip box limits what is painted. options.bounds is filled in here.
bool RenderIntoDc(const Runtime& runtime, HDC dc, const RECT& bounds, RenderOptions options);

} // namespace standin
