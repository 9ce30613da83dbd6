#pragma once

// Little-endian values, counted byte blocks and counted strings in a stream, as the border scheme
// and skin files store them. Counts read from a stream are checked against the bytes the stream
// still holds before anything is allocated, so a lying count fails as a short read.

#include "base/stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

// Throw StreamError("Stream read error") when the stream ends early.
std::uint32_t ReadU32(Stream& in);
std::uint8_t ReadU8(Stream& in);
std::vector<std::uint8_t> ReadBlock(Stream& in, std::uint32_t count);
// A 32-bit length followed by that many bytes, without terminator.
std::string ReadCountedString(Stream& in);
std::vector<std::uint8_t> ReadCountedBytes(Stream& in);

void WriteU32(Stream& out, std::uint32_t value);
void WriteU8(Stream& out, std::uint8_t value);
void WriteCountedBytes(Stream& out, const void* data, std::size_t count);
void WriteCountedString(Stream& out, const std::string& text);

} // namespace vt
