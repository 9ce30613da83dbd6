#pragma once

#include <cstdint>

namespace vt {

// The decisions of the replacements of the player's drawing calls, apart from the system calls.

// The bits per pixel the player is told a display has: 32 while there is no main window; in full
// screen of the custom mode (-1) its depth, of another negative mode 16, otherwise 32.
constexpr std::int32_t BitsPixelAnswer(bool mainWindowExists, std::int32_t fullScreenMode,
                                       std::int32_t fullScreenDepth) {
    if (!mainWindowExists) return 32;
    if (fullScreenMode == -1) return fullScreenDepth;
    if (fullScreenMode < 0) return 16;
    return 32;
}

// A pen's colour reference (red in the low byte) as a fully opaque 32-bit pixel of a DIB (blue in
// the low byte, alpha in the top one).
constexpr std::uint32_t OpaquePixelOfColour(std::uint32_t colourRef) {
    const std::uint32_t red = colourRef & 0xFF;
    const std::uint32_t green = (colourRef >> 8) & 0xFF;
    const std::uint32_t blue = (colourRef >> 16) & 0xFF;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

// The orientation a new DIB section gives: -1 for a top-down one (height 0 or less), 1 otherwise.
constexpr std::int32_t DibOrientationOf(std::int32_t headerHeight) {
    return headerHeight <= 0 ? -1 : 1;
}

} // namespace vt
