/*
 * Turns the compressed pictures of a movie into 32-bit pixels with alpha in the top byte, then
 * red, green and blue, the colours premultiplied. JPEG data is joined into one stream and decoded
 * by libjpeg to opaque pixels, which ApplyAlphaPlane can then combine with a separate alpha plane.
 * Lossless pictures are unpacked by zlib and converted according to their format byte. Both
 * decoders check the claimed size against the limit and the amount of data before they allocate
 * pixels. Failures come back as false with a message in error.
 */
#include "standin/player/core/bitmap_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <vector>
#include <zlib.h>

namespace standin {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the
// decoder, which then gives up on the picture.
struct JpegError {
    // Has to stay the first member: JpegErrorExit gets a pointer to this manager and casts it to
    // the enclosing JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    // Makes the setjmp in DecodeJpeg return a second time, now with 1. The message is formatted
    // first, while the details of the error are still in the info struct.
    std::longjmp(error->jump, 1);
}

// Takes the place of libjpeg's handler for warnings and trace messages, which would normally write
// to stderr.
extern "C" void JpegQuiet(j_common_ptr, int) {}

// SWF files often carry JPEG data with an extra end-and-start marker pair in front (FF D9 FF D8),
// and DefineBits keeps its tables in a stream of their own. Puts one clean stream together.
std::vector<std::uint8_t> JoinJpeg(std::span<const std::uint8_t> tables,
                                   std::span<const std::uint8_t> image) {
    // Loops because several such pairs may stand in a row. Nothing is copied; the span just starts
    // later.
    auto strip = [](std::span<const std::uint8_t> data) {
        while (data.size() >= 4 && data[0] == 0xFF && data[1] == 0xD9 && data[2] == 0xFF && data[3] == 0xD8)
            data = data.subspan(4);
        return data;
    };
    tables = strip(tables);
    image = strip(image);
    std::vector<std::uint8_t> out;
    // A start and an end marker alone take 4 bytes, so anything shorter holds no tables and is
    // ignored. Otherwise the tables lose their end marker and the picture its start marker: FF D8
    // tables FF D9 and FF D8 picture become FF D8 tables picture.
    if (tables.size() >= 4) {
        out.assign(tables.begin(), tables.end());
        if (out.size() >= 2 && out[out.size() - 2] == 0xFF && out.back() == 0xD9) out.resize(out.size() - 2);
        if (image.size() >= 2 && image[0] == 0xFF && image[1] == 0xD8) image = image.subspan(2);
    }
    out.insert(out.end(), image.begin(), image.end());
    // Some writers put an end marker in the middle as well: keep only the last one.
    for (std::size_t i = 2; i + 3 < out.size(); ++i) {
        if (out[i] == 0xFF && out[i + 1] == 0xD9 && out[i + 2] == 0xFF && out[i + 3] == 0xD8) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i),
                      out.begin() + static_cast<std::ptrdiff_t>(i) + 4);
            break;
        }
    }
    return out;
}

// Leaves out at exactly the expected size whatever the stream holds, so callers can index it
// without further checks. Data beyond that size is ignored. A stream that breaks off or is damaged
// partway still counts as success if it gave at least one byte.
bool Inflate(std::span<const std::uint8_t> packed, std::size_t expected, std::vector<std::uint8_t>& out) {
    out.assign(expected, 0);
    if (expected == 0) return true;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // Input that runs out shows up as Z_BUF_ERROR and a finished stream as Z_STREAM_END; either
    // one ends the loop.
    int rc = Z_OK;
    while (rc == Z_OK && z.avail_out > 0) rc = inflate(&z, Z_NO_FLUSH);
    const std::size_t produced = out.size() - z.avail_out;
    inflateEnd(&z);
    // A short stream still gives what it holds; the rest stays zero.
    return produced > 0 || expected == 0;
}

// Adding 127 before the division rounds to the nearest value: 101 at alpha 128 is 12928 / 255,
// about 50.7, and gives 51 where plain division would give 50.
std::uint32_t Premultiply(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | (r * a + 127) / 255 << 16 | (g * a + 127) / 255 << 8 | (b * a + 127) / 255;
}

} // namespace

bool DecodeJpeg(std::span<const std::uint8_t> tables, std::span<const std::uint8_t> image, BitmapDef& out,
                std::string& error) {
    // Must outlive the decompressor, since jpeg_mem_src reads from this buffer in place.
    const std::vector<std::uint8_t> stream = JoinJpeg(tables, image);
    if (stream.size() < 4) {
        error = "JPEG data too short";
        return false;
    }
    jpeg_decompress_struct info;
    JpegError jerr;
    std::memset(&info, 0, sizeof info);
    // The error manager is set before jpeg_create_decompress, which can itself fail through it.
    // jpeg_std_error fills in the default handlers, so the two replacements have to follow it.
    info.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = JpegErrorExit;
    jerr.manager.emit_message = JpegQuiet;
    jerr.message[0] = 0;
    // Everything the jump may skip over is plain C data or lives outside this block.
    std::vector<std::uint8_t>* rowBuffer = nullptr;
    std::vector<std::uint8_t> rows;
    rowBuffer = &rows;
    // Returns 0 when first called and 1 after an error in any libjpeg call below. The picture is
    // emptied because the error may strike after out has been sized and partly filled.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&info);
        error = std::string("JPEG: ") + jerr.message;
        out.width = out.height = 0;
        out.pixels.clear();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header picks a default colour space, so this has to come after it and before
    // jpeg_start_decompress.
    info.out_color_space = JCS_RGB;
    // A JPEG holds at least a few bits for every 8 by 8 block it draws.
    const std::size_t claimed = static_cast<std::size_t>(info.image_width) * info.image_height;
    // Allows 4096 pixels for each byte of data: a stream of 1000 bytes may claim up to 4,096,000.
    // The test stands before jpeg_start_decompress and the pixel allocation so that a refused size
    // costs no memory for the picture.
    if (claimed > kMaxBitmapPixels || claimed > stream.size() * 4096 || info.image_width == 0 ||
        info.image_height == 0) {
        jpeg_destroy_decompress(&info);
        error = "JPEG picture too large";
        return false;
    }
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    const int components = info.output_components;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
    rowBuffer->resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rowBuffer->data();
        // Read before the call below, which moves output_scanline on to the next row.
        const int y = static_cast<int>(info.output_scanline);
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
        std::uint32_t* dst =
            out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = rowBuffer->data() + static_cast<std::size_t>(x) * components;
            // With fewer than three components the first one serves as grey for all three colours,
            // which also keeps the reads inside the row.
            const std::uint32_t r = p[0], g = components >= 3 ? p[1] : p[0],
                                b = components >= 3 ? p[2] : p[0];
            dst[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Expects opaque pixels as DecodeJpeg leaves them, and should run once per picture, as a second
// pass would scale the colours again. If the plane is short, the pixels it does not reach get
// alpha 0 and become fully transparent. On failure the bitmap is unchanged.
bool ApplyAlphaPlane(std::span<const std::uint8_t> packed, BitmapDef& bitmap, std::string& error) {
    std::vector<std::uint8_t> alpha;
    if (!Inflate(packed, bitmap.pixels.size(), alpha)) {
        error = "alpha plane damaged";
        return false;
    }
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
        const std::uint32_t p = bitmap.pixels[i];
        bitmap.pixels[i] = Premultiply(alpha[i], (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    return true;
}

bool DecodeLossless(std::span<const std::uint8_t> body, int version, BitmapDef& out, std::string& error) {
    if (body.size() < 5) {
        error = "lossless bitmap cut short";
        return false;
    }
    const int format = body[0];
    // Low byte first: 40 01 is 0x0140, a width of 320.
    const int width = body[1] | body[2] << 8;
    const int height = body[3] | body[4] << 8;
    // zlib packs at most about a thousand bytes into one, so a picture much larger than its data
    // could hold is refused before anything is allocated for it.
    const std::size_t claimed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // By this rule a body of 100 bytes may claim at most 110,000 pixels.
    if (claimed > kMaxBitmapPixels || claimed > body.size() * 1100) {
        error = "lossless bitmap too large";
        return false;
    }
    const bool alpha = version >= 2;
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    out.width = width;
    out.height = height;
    out.pixels.assign(w * h, 0);
    std::vector<std::uint8_t> data;
    if (format == 3) {
        if (body.size() < 6) {
            error = "lossless bitmap cut short";
            return false;
        }
        // The byte holds the number of colours less one, so 255 stands for 256 and a palette is
        // never empty.
        const std::size_t colours = static_cast<std::size_t>(body[5]) + 1;
        const std::size_t entry = alpha ? 4 : 3;
        // Rows of indices are padded to a multiple of 4 bytes: a width of 5 takes 8. The padding
        // is skipped by stepping with stride in the data but with w in the output.
        const std::size_t stride = (w + 3) & ~std::size_t{3};
        if (!Inflate(body.subspan(6), colours * entry + stride * h, data)) {
            error = "lossless bitmap data damaged";
            return false;
        }
        // Sized for all 256 values of an index byte, so an index past the stored colours reads a
        // transparent entry and not memory beyond the table.
        std::vector<std::uint32_t> palette(256, 0);
        for (std::size_t i = 0; i < colours; ++i) {
            // Entries hold red, green, blue and then alpha, unlike the 32-bit pixels, where alpha
            // comes first.
            const std::uint8_t* c = data.data() + i * entry;
            // Entries with alpha are stored premultiplied, like the 32-bit pixels.
            palette[i] = alpha ? static_cast<std::uint32_t>(c[3]) << 24 | std::min(c[0], c[3]) << 16 |
                                     std::min(c[1], c[3]) << 8 | std::min(c[2], c[3])
                               : 0xFF000000u | c[0] << 16 | c[1] << 8 | c[2];
        }
        const std::uint8_t* pixels = data.data() + colours * entry;
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x) out.pixels[y * w + x] = palette[pixels[y * stride + x]];
        return true;
    }
    if (format == 4) {
        // Two bytes a pixel, with the same padding: a width of 3 needs 6 bytes and takes 8.
        const std::size_t stride = (w * 2 + 3) & ~std::size_t{3};
        if (!Inflate(body.subspan(5), stride * h, data)) {
            error = "lossless bitmap data damaged";
            return false;
        }
        for (std::size_t y = 0; y < h; ++y) {
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint32_t v =
                    static_cast<std::uint32_t>(data[y * stride + x * 2] << 8 | data[y * stride + x * 2 + 1]);
                // Five bits for each colour, with the top bit ignored. Scaling by 255 / 31 maps 31
                // to 255 and 16 to 131, so full white stays full white.
                const std::uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                out.pixels[y * w + x] =
                    0xFF000000u | (r * 255 / 31) << 16 | (g * 255 / 31) << 8 | (b * 255 / 31);
            }
        }
        return true;
    }
    if (format == 5) {
        // Four bytes a pixel already end each row on a multiple of 4, so no stride is needed.
        if (!Inflate(body.subspan(5), w * h * 4, data)) {
            error = "lossless bitmap data damaged";
            return false;
        }
        for (std::size_t i = 0; i < w * h; ++i) {
            const std::uint8_t* p = data.data() + i * 4;
            if (!alpha) {
                out.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(p[1]) << 16 | p[2] << 8 | p[3];
            } else {
                // Stored premultiplied already; keep colour within alpha all the same.
                const std::uint32_t a = p[0];
                // A premultiplied colour cannot exceed its alpha: a red of 120 with alpha 100 is
                // lowered to 100.
                out.pixels[i] = a << 24 | std::min<std::uint32_t>(p[1], a) << 16 |
                                std::min<std::uint32_t>(p[2], a) << 8 | std::min<std::uint32_t>(p[3], a);
            }
        }
        return true;
    }
    // By this point out has its size and zeroed pixels, so the return value is what tells a caller
    // that there is no picture.
    error = "lossless bitmap of unknown format " + std::to_string(format);
    return false;
}

} // namespace standin
