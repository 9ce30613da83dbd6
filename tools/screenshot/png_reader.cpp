/*
 * Decodes a PNG held in memory into ARGB pixels. The chunk loop collects the header fields, the
 * palette and the joined compressed data; only then is the layout checked, the data inflated in
 * one call and each row unfiltered and converted. Unfiltering needs the finished row above, so the
 * rows must be handled from the top down. A failure sets error and returns nothing, never a
 * partial picture.
 */
#include "tools/screenshot/png_reader.h"

#include <array>
#include <cstdlib>
#include <zlib.h>

namespace vt::png {
namespace {

// Reads four bytes, highest first: 00 00 01 2C gives 300. The caller must make sure that at + 3
// lies inside the span.
std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// Returns whichever neighbour is nearest to a + b - c. For a = 10, b = 20, c = 12 the estimate is
// 18, the distances are 8, 2 and 6, and b is chosen. Ties must go to a, then b, then c, or the
// decoder drifts from what the encoder predicted.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

} // namespace

std::optional<Picture> ReadPng(std::span<const std::uint8_t> bytes, std::string& error) {
    static const std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 8 || !std::equal(signature.begin(), signature.end(), bytes.begin())) {
        error = "not a PNG";
        return std::nullopt;
    }
    int width = 0, height = 0, depth = 0, type = 0, interlace = 0;
    std::vector<std::uint8_t> packed;
    std::vector<std::uint32_t> palette;
    // The 12 bytes are a chunk's length, type and check value, so even an empty chunk fits when
    // the condition holds. The check value is stepped over without being compared.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = Be32(bytes, at);
        // The loop condition keeps this subtraction from wrapping, whereas at + 12 + length could
        // overflow where size_t has 32 bits.
        if (length > bytes.size() - at - 12) {
            error = "chunk runs past the end";
            return std::nullopt;
        }
        const std::string kind(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const auto data = bytes.subspan(at + 8, length);
        if (kind == "IHDR" && length >= 13) {
            // A size above 0x7FFFFFFF turns negative in the conversion and is refused by the range
            // test after the loop.
            width = static_cast<int>(Be32(data, 0));
            height = static_cast<int>(Be32(data, 4));
            depth = data[8];
            type = data[9];
            interlace = data[12];
        } else if (kind == "PLTE") {
            // Entries start opaque; a tRNS chunk may replace their alpha later. An incomplete last
            // triple is ignored.
            for (std::size_t i = 0; i + 2 < data.size(); i += 3)
                palette.push_back(0xFF000000u | data[i] << 16 | data[i + 1] << 8 | data[i + 2]);
        } else if (kind == "tRNS" && type == 3) {
            // tRNS may be shorter than the palette; the remaining entries stay opaque.
            for (std::size_t i = 0; i < data.size() && i < palette.size(); ++i)
                palette[i] = (palette[i] & 0xFFFFFF) | static_cast<std::uint32_t>(data[i]) << 24;
        } else if (kind == "IDAT") {
            // The IDAT chunks are pieces of one zlib stream, cut at arbitrary points, so they are
            // joined before inflating.
            packed.insert(packed.end(), data.begin(), data.end());
        } else if (kind == "IEND") {
            break;
        }
        at += 12 + length;
    }
    const int channels = type == 0 ? 1 : type == 2 ? 3 : type == 3 ? 1 : type == 4 ? 2 : type == 6 ? 4 : 0;
    // A file without a usable IHDR also ends here, since depth is still 0. With the 16384 limit
    // the raw data stays at or below (65536 + 1) * 16384 bytes, which fits in 32 bits.
    if (depth != 8 || channels == 0 || interlace != 0 || width <= 0 || height <= 0 || width > 16384 ||
        height > 16384) {
        error = "unsupported PNG layout";
        return std::nullopt;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // Each row has one filter byte in front: an RGB picture 10 wide and 2 high needs (30 + 1) * 2
    // = 62 bytes.
    std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(height));
    uLongf size = static_cast<uLongf>(raw.size());
    // The size must match exactly. A shorter stream would otherwise leave the last rows as zeros.
    if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        size != raw.size()) {
        error = "PNG data damaged";
        return std::nullopt;
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The first row has no row above it, and the filters count that one as zeros.
    std::vector<std::uint8_t> previous(stride, 0), row(stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
        const int filter = line[0];
        for (std::size_t i = 0; i < stride; ++i) {
            // a is the same channel one pixel to the left, already unfiltered in this row; b lies
            // above it and c above left. Left of the first pixel they count as 0.
            const int a =
                i >= static_cast<std::size_t>(channels) ? row[i - static_cast<std::size_t>(channels)] : 0;
            const int b = previous[i];
            const int c = i >= static_cast<std::size_t>(channels)
                              ? previous[i - static_cast<std::size_t>(channels)]
                              : 0;
            int v = line[1 + i];
            switch (filter) {
            case 1:
                v += a;
                break;
            case 2:
                v += b;
                break;
            case 3:
                // The sum is formed as an int, so 255 and 255 average to 255 instead of wrapping
                // first.
                v += (a + b) / 2;
                break;
            case 4:
                v += Paeth(a, b, c);
                break;
            default:
                break;
            }
            // Filters add modulo 256: a stored 200 plus a prediction of 100 gives 300, kept as 44.
            row[i] = static_cast<std::uint8_t>(v);
        }
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p =
                row.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels);
            std::uint32_t argb = 0;
            switch (type) {
            case 0:
                // The multiplication copies the grey value into all three colours: 0x80 becomes
                // 0x808080.
                argb = 0xFF000000u | p[0] * 0x010101u;
                break;
            case 2:
                argb = 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
                break;
            case 3:
                // An index beyond the palette gives opaque black instead of reading outside it.
                argb = p[0] < palette.size() ? palette[p[0]] : 0xFF000000u;
                break;
            case 4:
                argb = static_cast<std::uint32_t>(p[1]) << 24 | p[0] * 0x010101u;
                break;
            default:
                argb = static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
                break;
            }
            picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)] = argb;
        }
        // The finished row becomes the row above. The old buffer can be reused uncleared, because
        // each byte of row is written before it is read.
        previous.swap(row);
    }
    return picture;
}

} // namespace vt::png
