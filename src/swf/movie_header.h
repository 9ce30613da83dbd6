#pragma once

#include "base/geometry.h"
#include "base/stream.h"

#include <cstdint>
#include <optional>

namespace vt {

// The values the engine takes from a movie's SWF header. All zero until read.
struct MovieHeader {
    std::uint8_t Version = 0;
    std::uint32_t FileLength = 0;
    // Stage rectangle in twips (1/20 pixel).
    std::int32_t FrameXMin = 0;
    std::int32_t FrameXMax = 0;
    std::int32_t FrameYMin = 0;
    std::int32_t FrameYMax = 0;
    std::uint16_t FrameRateRaw = 0; // 8.8 fixed point
    std::uint16_t FrameCount = 0;
    std::uint32_t BackgroundRGB = 0; // red in the high byte; 0 unless the first tag sets it
    friend bool operator==(const MovieHeader&, const MovieHeader&) = default;
};

// Reads the header of an uncompressed ("FWS") or zlib-compressed ("CWS") movie from a stream
// positioned at its first byte. A bad signature gives all zeros; a short stream, a failing read or
// broken compressed data ends the reading quietly and keeps the fields read before it. Only the
// few bytes the header needs are read; the stream's position afterwards is unspecified.
MovieHeader ReadMovieHeader(Stream& stream);

// Frames per second the engine assumes: 12 unless the movie is newer than version 2.
float MovieFrameRate(const MovieHeader& header);

// The stage size in whole pixels.
Size MovieFrameSize(const MovieHeader& header);

// Interval of the player's frame timer in milliseconds for a frame rate; nothing for a rate of zero
// or less (or one so slow the interval does not fit a timer), in which case the timer is left alone.
std::optional<std::uint32_t> FrameTimerInterval(float framesPerSecond);

} // namespace vt
