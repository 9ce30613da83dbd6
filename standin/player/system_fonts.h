#pragma once

#include "standin/player/core/runtime.h"

namespace standin {

// The system's fonts through GDI, anti-aliased, for text in fonts a movie does not carry. "_sans",
// "_serif" and "_typewriter" are Arial, Times New Roman and Courier New.
const DeviceFonts& SystemFonts();

} // namespace standin
