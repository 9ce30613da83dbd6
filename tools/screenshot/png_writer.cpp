/*
 * Turns screen-style BGRX pixels into a PNG in memory. RgbFromBgrx drops the fourth byte and the
 * row padding; EncodePng checks the picture, puts a filter byte before each row, compresses the
 * whole through Deflate and wraps it in chunks with AppendChunk. Unusable arguments throw
 * invalid_argument, and zlib failures throw runtime_error.
 */
#include "tools/screenshot/png_writer.h"

#include <limits>
#include <stdexcept>
#include <string_view>
#include <zlib.h>

namespace vt::png {
namespace {

// PNG keeps its numbers big-endian.
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Appends length, type, data and check value. The length counts the data alone, so an empty chunk
// still takes 12 bytes.
void AppendChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
    if (data.size() > 0x7FFFFFFFu) throw std::invalid_argument("PNG chunk too large");
    AppendU32(out, static_cast<std::uint32_t>(data.size()));
    // An offset, not a pointer, because the inserts below may move the vector's storage.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The check value covers the type and the data.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    AppendU32(out, static_cast<std::uint32_t>(crc));
}

// Compresses in one call. The buffer has the size deflateBound gives, so Z_FINISH has room to
// reach the end of the stream, and any other result is an error.
std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> raw) {
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit failed");
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = const_cast<Bytef*>(raw.data()); // zlib's input pointer is not const
    // zlib's counter is a uInt; EncodePng has already refused data that would not fit.
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    const std::size_t written = out.size() - z.avail_out;
    // Released before the result is tested, so the throw below does not leak zlib's state.
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(written);
    return out;
}

} // namespace

RgbImage RgbFromBgrx(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                     std::size_t strideBytes) {
    if (width == 0 || height == 0) return {width, height, {}};
    // Dividing the stride avoids an overflow in width * 4. As width is at least 1 here, the test
    // also guarantees a stride of 4 or more for the division below.
    if (strideBytes / 4 < width) throw std::invalid_argument("stride shorter than a row");
    // The last row needs only its pixels, not a whole stride.
    const std::size_t lastRow = std::size_t{width} * 4;
    // For width 2, height 3 and stride 12 the least size is 8 + 2 * 12 = 32 bytes: (32 - 8) / 12
    // is 2, which is enough, while 31 bytes give 1 and are refused.
    if (height > 0 && (pixels.size() < lastRow || (pixels.size() - lastRow) / strideBytes < height - 1u))
        throw std::invalid_argument("pixels do not cover the picture");
    RgbImage image{width, height, {}};
    image.rgb.resize(std::size_t{width} * height * 3);
    std::uint8_t* to = image.rgb.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        // Each row starts at its own multiple of the stride, which skips any padding after the
        // previous row's pixels.
        const std::uint8_t* from = pixels.data() + y * strideBytes;
        for (std::uint32_t x = 0; x < width; ++x, from += 4) {
            *to++ = from[2];
            *to++ = from[1];
            *to++ = from[0];
        }
    }
    return image;
}

// The empty picture RgbFromBgrx returns for a zero width or height is refused here.
std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
    if (image.width == 0 || image.height == 0) throw std::invalid_argument("PNG picture without pixels");
    if (image.width > 0x7FFFFFFFu || image.height > 0x7FFFFFFFu)
        throw std::invalid_argument("PNG picture too large");
    const std::size_t row = std::size_t{image.width} * 3;
    // The quotient and the remainder together demand exactly row * height bytes without forming
    // that product, which might overflow.
    if (image.rgb.size() / row != image.height || image.rgb.size() % row != 0)
        throw std::invalid_argument("PNG picture bytes do not match its size");
    // The height is added because each row gains a filter byte; the sum is what Deflate has to fit
    // into a uInt.
    if (image.rgb.size() + image.height > std::numeric_limits<uInt>::max())
        throw std::invalid_argument("PNG picture too large");

    std::vector<std::uint8_t> raw;
    raw.reserve(image.rgb.size() + image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        raw.push_back(0); // filter type: none
        const auto from = image.rgb.begin() + static_cast<std::ptrdiff_t>(y * row);
        raw.insert(raw.end(), from, from + static_cast<std::ptrdiff_t>(row));
    }

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    AppendU32(header, image.width);
    AppendU32(header, image.height);
    // Colour type 2 means three bytes per pixel, which must agree with the row size used above.
    header.insert(header.end(), {8, 2, 0, 0, 0}); // depth 8, truecolour, deflate, filters, no interlace
    AppendChunk(out, "IHDR", header);
    // All compressed data goes into one IDAT chunk, so AppendChunk's size limit applies to the
    // whole picture.
    AppendChunk(out, "IDAT", Deflate(raw));
    AppendChunk(out, "IEND", {});
    return out;
}

} // namespace vt::png
