/*
 * Encodes and decodes integers byte by byte, so the stored order does not depend on the machine's.
 * Counted strings and byte blocks share one path each way: a 32-bit count, then the raw bytes. On
 * reading, both go through ReadBlock, which checks the count before allocating.
 */
#include "window/skin/scheme_stream_io.h"

#include <limits>

namespace vt {

std::uint32_t ReadU32(Stream& in) {
    std::uint8_t b[4];
    in.ReadExact(b, sizeof b);
    // The first byte is the lowest: 10 27 00 00 (hex) reads as 0x2710, or 10000.
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint8_t ReadU8(Stream& in) {
    std::uint8_t b = 0;
    in.ReadExact(&b, 1);
    return b;
}

std::vector<std::uint8_t> ReadBlock(Stream& in, std::uint32_t count) {
    const std::int64_t here = in.Position();
    const std::int64_t size = in.Size();
    // Comparing with the bytes left avoids adding an untrusted count to the position: at 90 of
    // 100, a count of 10 passes and 11 fails.
    if (here > size || static_cast<std::int64_t>(count) > size - here) {
        // Nothing more is read: the block would end past the stream.
        in.Seek(0, SeekOrigin::End);
        throw StreamError("Stream read error");
    }
    std::vector<std::uint8_t> bytes(count);
    if (count) in.ReadExact(bytes.data(), count);
    return bytes;
}

std::string ReadCountedString(Stream& in) {
    const std::vector<std::uint8_t> bytes = ReadBlock(in, ReadU32(in));
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> ReadCountedBytes(Stream& in) {
    return ReadBlock(in, ReadU32(in));
}

void WriteU32(Stream& out, std::uint32_t value) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                               static_cast<std::uint8_t>(value >> 16),
                               static_cast<std::uint8_t>(value >> 24)};
    out.Write(b, sizeof b);
}

void WriteU8(Stream& out, std::uint8_t value) {
    out.Write(&value, 1);
}

void WriteCountedBytes(Stream& out, const void* data, std::size_t count) {
    // Checked before the prefix is written, so an oversized block adds nothing to the stream and
    // its count is never truncated.
    if (count > std::numeric_limits<std::uint32_t>::max()) throw StreamError("Stream write error");
    WriteU32(out, static_cast<std::uint32_t>(count));
    if (count) out.Write(data, count);
}

void WriteCountedString(Stream& out, const std::string& text) {
    WriteCountedBytes(out, text.data(), text.size());
}

} // namespace vt
