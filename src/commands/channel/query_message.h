#pragma once

#include "base/geometry.h"

#include <cstdint>

namespace vt {

// The message other processes register to ask the main window about the engine and its player.
inline constexpr const char* kQueryMessageName = "CorvaneSRunnerSvrMessage";

// The answer to wParam 0: "WDXE" read as a little-endian 32-bit value.
inline constexpr std::int32_t kEngineSignature = 'W' | 'D' << 8 | 'X' << 16 | 'E' << 24;

// The answer to the query message. playerArea is the player's rectangle in screen coordinates.
// wParam 0 gives the signature; wParam 1 gives one coordinate of a corner of the player area, lParam
// bit 0 choosing the corner (0 top-left, 1 bottom-right) and bits 1 to 7 the coordinate (0 x, 2 y);
// everything else is -1.
std::int32_t AnswerQueryMessage(std::uintptr_t wParam, std::intptr_t lParam, const Rect& playerArea);

} // namespace vt
