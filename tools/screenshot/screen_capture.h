#pragma once

#include "tools/screenshot/png_writer.h"

namespace vt::screenshot {

// Copies what the whole virtual screen (every monitor) shows into an RGB picture. Throws
// std::runtime_error naming the step that failed.
png::RgbImage CaptureVirtualScreen();

} // namespace vt::screenshot
