#include "player/movie_header.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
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

// Hands out bits most significant first. Bytes come from a callback that says when there are none.
class BitReader {
public:
    explicit BitReader(std::function<bool(std::uint8_t&)> next) : next_(std::move(next)) {}

    // Reads `count` (at most 32) bits; false when the bytes run out.
    bool Bits(int count, std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (left_ == 0) {
                if (!next_(current_)) return false;
                left_ = 8;
            }
            --left_;
            value = value << 1 | ((current_ >> left_) & 1u);
        }
        return true;
    }
    void DropPartialByte() { left_ = 0; }
    // A 16-bit value stored low byte first.
    bool U16(std::uint16_t& value) {
        std::uint32_t lo = 0, hi = 0;
        if (!Bits(8, lo) || !Bits(8, hi)) return false;
        value = static_cast<std::uint16_t>(lo | hi << 8);
        return true;
    }

private:
    std::function<bool(std::uint8_t&)> next_;
    std::uint8_t current_ = 0;
    int left_ = 0;
};

bool ReadByte(Stream& stream, std::uint8_t& byte) {
    try {
        return stream.Read(&byte, 1) == 1;
    } catch (const StreamError&) {
        return false;
    }
}

// The fields after the file length, from whichever byte source the signature chose.
void ReadHeaderBody(BitReader& bits, MovieHeader& header) {
    std::uint32_t count = 0;
    if (!bits.Bits(5, count)) return;
    std::int32_t* fields[] = {&header.FrameXMin, &header.FrameXMax, &header.FrameYMin, &header.FrameYMax};
    for (std::int32_t* field : fields) {
        std::uint32_t value = 0;
        if (!bits.Bits(static_cast<int>(count), value)) return;
        *field = static_cast<std::int32_t>(value); // at most 31 bits
    }
    bits.DropPartialByte();
    if (!bits.U16(header.FrameRateRaw)) return;
    if (!bits.U16(header.FrameCount)) return;
    std::uint32_t tag = 0;
    // 0x4302 is a SetBackgroundColor tag header of length 3 in the order the bytes are stored.
    if (!bits.Bits(16, tag) || tag != 0x4302) return;
    std::uint32_t rgb = 0;
    if (bits.Bits(24, rgb)) header.BackgroundRGB = rgb;
}

} // namespace

MovieHeader ReadMovieHeader(Stream& stream) {
    MovieHeader header;
    std::array<std::uint8_t, 4> start{};
    for (auto& b : start)
        if (!ReadByte(stream, b)) return {};
    if ((start[0] != 'F' && start[0] != 'C') || start[1] != 'W' || start[2] != 'S') return {};
    header.Version = start[3];
    std::array<std::uint8_t, 4> length{};
    for (std::size_t i = 0; i < length.size(); ++i)
        if (!ReadByte(stream, length[i])) return header;
    header.FileLength = static_cast<std::uint32_t>(length[0]) | static_cast<std::uint32_t>(length[1]) << 8 |
                        static_cast<std::uint32_t>(length[2]) << 16 |
                        static_cast<std::uint32_t>(length[3]) << 24;

    if (start[0] == 'C') {
        const std::vector<std::uint8_t> body = InflatePrefix(stream, kHeaderBodyLimit);
        std::size_t at = 0;
        BitReader bits([&](std::uint8_t& b) {
            if (at >= body.size()) return false;
            b = body[at++];
            return true;
        });
        ReadHeaderBody(bits, header);
    } else {
        BitReader bits([&](std::uint8_t& b) { return ReadByte(stream, b); });
        ReadHeaderBody(bits, header);
    }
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
