#include "swf/movie_header.h"

#include "swf/bit_reader.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>
#include <zlib.h>

namespace vt {
namespace {

// Everything after the first 8 bytes that the header can use: a rectangle of at most 17 bytes,
// frame rate, frame count and a SetBackgroundColor tag.
constexpr std::size_t kHeaderBodyLimit = 32;

// Inflates the start of the compressed part, at most `limit` bytes. Stops quietly at the end of
// the input or at broken data, keeping what came out before.
std::vector<std::uint8_t> InflatePrefix(Stream& stream, std::size_t limit) {
    std::vector<std::uint8_t> out(limit);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    std::array<std::uint8_t, 256> input{};
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    while (z.avail_out > 0) {
        if (z.avail_in == 0) {
            std::size_t got = 0;
            try {
                got = stream.Read(input.data(), input.size());
            } catch (const StreamError&) {
                got = 0;
            }
            if (got == 0) break;
            z.next_in = input.data();
            z.avail_in = static_cast<uInt>(got);
        }
        const int result = inflate(&z, Z_NO_FLUSH);
        if (result != Z_OK) break; // end of the zlib stream, broken data or no progress
    }
    out.resize(out.size() - z.avail_out);
    inflateEnd(&z);
    return out;
}

// Up to limit bytes straight from the stream, one at a time so that a read failing part way keeps
// the bytes before it.
std::vector<std::uint8_t> ReadPrefix(Stream& stream, std::size_t limit) {
    std::vector<std::uint8_t> out;
    out.reserve(limit);
    try {
        std::uint8_t byte = 0;
        while (out.size() < limit && stream.Read(&byte, 1) == 1) out.push_back(byte);
    } catch (const StreamError&) {
    }
    return out;
}

// The fields after the file length. Each field is kept only when all of its bits were there.
void ReadHeaderBody(std::span<const std::uint8_t> body, MovieHeader& header) {
    swf::BitReader bits(body);
    const int count = static_cast<int>(bits.Bits(5));
    if (bits.overrun()) return;
    std::int32_t* fields[] = {&header.FrameXMin, &header.FrameXMax, &header.FrameYMin, &header.FrameYMax};
    for (std::int32_t* field : fields) {
        const std::uint32_t value = bits.Bits(count);
        if (bits.overrun()) return;
        *field = static_cast<std::int32_t>(value); // at most 31 bits
    }
    const std::uint16_t rate = bits.U16();
    if (bits.overrun()) return;
    header.FrameRateRaw = rate;
    const std::uint16_t frames = bits.U16();
    if (bits.overrun()) return;
    header.FrameCount = frames;
    // 0x4302 is a SetBackgroundColor tag header of length 3 in the order the bytes are stored.
    const std::uint32_t tag = bits.Bits(16);
    if (bits.overrun() || tag != 0x4302) return;
    const std::uint32_t rgb = bits.Bits(24);
    if (!bits.overrun()) header.BackgroundRGB = rgb;
}

} // namespace

MovieHeader ReadMovieHeader(Stream& stream) {
    MovieHeader header;
    const std::vector<std::uint8_t> start = ReadPrefix(stream, 8);
    if (start.size() < 4 || (start[0] != 'F' && start[0] != 'C') || start[1] != 'W' || start[2] != 'S')
        return {};
    header.Version = start[3];
    if (start.size() < 8) return header;
    header.FileLength = static_cast<std::uint32_t>(start[4]) | static_cast<std::uint32_t>(start[5]) << 8 |
                        static_cast<std::uint32_t>(start[6]) << 16 |
                        static_cast<std::uint32_t>(start[7]) << 24;

    const std::vector<std::uint8_t> body =
        start[0] == 'C' ? InflatePrefix(stream, kHeaderBodyLimit) : ReadPrefix(stream, kHeaderBodyLimit);
    ReadHeaderBody(body, header);
    return header;
}

float MovieFrameRate(const MovieHeader& header) {
    if (header.Version > 2) return static_cast<float>(header.FrameRateRaw) / 256.0f;
    return 12.0f;
}

Size MovieFrameSize(const MovieHeader& header) {
    return {(header.FrameXMax - header.FrameXMin) / 20, (header.FrameYMax - header.FrameYMin) / 20};
}

std::optional<std::uint32_t> FrameTimerInterval(float framesPerSecond) {
    if (!(framesPerSecond > 0.0f)) return std::nullopt;
    const double interval = std::trunc(1000.0 / static_cast<double>(framesPerSecond));
    if (!(interval <= 2147483647.0)) return std::nullopt;
    return static_cast<std::uint32_t>(interval);
}

} // namespace vt
