/*
 * Turns the bytes of bitmap, icon and JPEG files into 32-bit pixels. For bitmaps and icons, the
 * header is read first and every size it promises is checked against the data; only then does a
 * DibLayout go to DecodeRows, which reads the rows without checking their bounds again. JPEG data
 * goes through libjpeg, whose fatal errors return by a long jump and end as an empty result. The
 * pixel limit is tested before the output picture is allocated, so a small file cannot demand a
 * huge one.
 */
#include "ui/picture_decode.h"

#include "base/bytes.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace vt::ui {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::uint32_t kRgb = 0;       // BI_RGB
constexpr std::uint32_t kBitFields = 3; // BI_BITFIELDS

bool KnownBitCount(std::uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

std::uint64_t Stride(std::uint64_t width, std::uint32_t bits) {
    // Rows are padded to a multiple of 4 bytes. A row of 3 pixels at 24 bits has 72 bits, which
    // rounds up to 3 units of 32 bits, or 12 bytes.
    return ((width * bits + 31) / 32) * 4;
}

// One channel coded by a bit mask, widened to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(std::uint32_t m) : mask(m) {
        // A zero mask has no set bit, and the search for the lowest one would shift past bit 31.
        if (!mask) return;
        while (!((mask >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
    }
    std::uint8_t Value(std::uint32_t pixel) const {
        if (!mask) return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        // Shifting a 32-bit value by 32 is undefined, hence the cap at 31 for a mask that covers
        // the whole pixel.
        const std::uint32_t top = (1u << (bits > 31 ? 31 : bits)) - 1;
        // Wide channels keep their top 8 bits: the 10-bit value 1023 becomes 1023 >> 2 = 255.
        if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
        // Narrow channels are scaled with rounding so that the full value reaches 255. For mask
        // 0x03E0 (shift 5, 5 bits, top 31), 16 gives (4080 + 15) / 31 = 132.
        return static_cast<std::uint8_t>((v * 255 + top / 2) / top);
    }
};

// The pixel rows of a device-independent bitmap. Sizes were checked by the caller: table holds the
// colour table (4 bytes an entry), bits holds every row.
struct DibLayout {
    int width = 0;
    int height = 0; // rows, always positive
    // DecodeIcon leaves this default in place, while DecodeBmp sets it from the sign of the
    // height.
    bool bottomUp = true;
    std::uint32_t bitCount = 0;
    std::uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    std::span<const std::uint8_t> table;
    std::span<const std::uint8_t> bits;
};

PixelImage DecodeRows(const DibLayout& dib) {
    PixelImage image(dib.width, dib.height);
    const std::size_t stride =
        static_cast<std::size_t>(Stride(static_cast<std::uint64_t>(dib.width), dib.bitCount));
    const std::size_t colours = dib.table.size() / 4;
    const Channel red(dib.masks[0]), green(dib.masks[1]), blue(dib.masks[2]);
    auto paletteColour = [&](std::size_t index) -> std::uint32_t {
        // A pixel may name an entry beyond a shortened colour table; it becomes opaque black
        // instead of reading past the table.
        if (index >= colours) return Argb(0xFF, 0, 0, 0);
        const std::uint8_t* e = dib.table.data() + index * 4;
        // Table entries are stored blue, green, red and a fourth byte that is ignored.
        return Argb(0xFF, e[2], e[1], e[0]);
    };
    for (int y = 0; y < dib.height; ++y) {
        // Bottom-up data has the lowest row first: with 10 rows, output row 0 comes from stored
        // row 9.
        const std::size_t row = static_cast<std::size_t>(dib.bottomUp ? dib.height - 1 - y : y);
        const std::uint8_t* line = dib.bits.data() + row * stride;
        for (int x = 0; x < dib.width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            std::uint32_t pixel = 0;
            switch (dib.bitCount) {
            case 1:
                // The leftmost pixel sits in the highest bit: x = 10 is in byte 1, shifted right
                // by 5.
                pixel = paletteColour((line[ux / 8] >> (7 - ux % 8)) & 1);
                break;
            case 4:
                // The even pixel of each pair is in the high four bits, the odd one in the low
                // four.
                pixel = paletteColour((line[ux / 2] >> (ux % 2 ? 0 : 4)) & 0xF);
                break;
            case 8:
                pixel = paletteColour(line[ux]);
                break;
            case 16: {
                const std::uint32_t v = static_cast<std::uint32_t>(line[ux * 2] | line[ux * 2 + 1] << 8);
                pixel = Argb(0xFF, red.Value(v), green.Value(v), blue.Value(v));
                break;
            }
            case 24:
                pixel = Argb(0xFF, line[ux * 3 + 2], line[ux * 3 + 1], line[ux * 3]);
                break;
            // Both callers have refused unknown bit counts, so this is the 32-bit case. The fourth
            // byte is not taken as alpha here; DecodeIcon reads it again from the raw rows.
            default: {
                const std::uint32_t v = static_cast<std::uint32_t>(line[ux * 4]) |
                                        static_cast<std::uint32_t>(line[ux * 4 + 1]) << 8 |
                                        static_cast<std::uint32_t>(line[ux * 4 + 2]) << 16 |
                                        static_cast<std::uint32_t>(line[ux * 4 + 3]) << 24;
                pixel = Argb(0xFF, red.Value(v), green.Value(v), blue.Value(v));
                break;
            }
            }
            image.At(x, y) = pixel;
        }
    }
    return image;
}

// The parts of an info header both bitmap files and icon entries share. The header starts at info;
// rows is the pixel row count (for an icon, half the header's height).
struct InfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
};

// Reads up to 36 bytes past at, so callers first make sure that a full 40-byte header is there.
InfoHeader ReadInfoHeader(std::span<const std::uint8_t> b, std::size_t at) {
    InfoHeader h;
    h.size = LoadU32(b, at);
    h.width = static_cast<std::int32_t>(LoadU32(b, at + 4));
    h.height = static_cast<std::int32_t>(LoadU32(b, at + 8));
    h.bitCount = LoadU16(b, at + 14);
    h.compression = LoadU32(b, at + 16);
    h.colorsUsed = LoadU32(b, at + 32);
    return h;
}

// The number of colour table entries a header of that bit count uses.
std::uint32_t TableColours(std::uint32_t bitCount, std::uint32_t colorsUsed) {
    if (bitCount > 8) return 0;
    const std::uint32_t most = 1u << bitCount;
    // A count of zero means the full table, and a larger count is cut to it: at 4 bits, 0 and 20
    // both give 16, while 10 stays 10.
    return colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
}

// The manager must stay the first member: libjpeg knows only its address, and JpegFail casts that
// back to the whole structure.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return to it, so control jumps back to the setjmp in
// DecodeJpegRgb.
void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// libjpeg's warnings (recoverable damage it decodes through) are not shown to the user.
void JpegQuiet(j_common_ptr, int) {}

// Decodes into RGB triples; false for data libjpeg refuses. Only plain values live in this frame,
// because a decoding error leaves it by a long jump.
bool DecodeJpegRgb(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
                   std::vector<std::uint8_t>& rgb, int& width, int& height) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &JpegFail;
    error.manager.emit_message = &JpegQuiet;
    // The first pass returns zero and goes on. After JpegFail, execution resumes here with a
    // nonzero value, and the decoder's memory is released. The jump target must be set before the
    // first libjpeg call that can fail.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    // The header alone gives the size, so the limit is applied before any row is decoded or the
    // output buffer is sized.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
        std::uint64_t{info.image_width} * info.image_height > maxPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Reading the header fills in default output settings, so this choice has to come after it and
    // before decompression starts.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // DecodeJpeg steps through the buffer three bytes at a time, and the stride below assumes the
    // same.
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    const std::size_t stride = std::size_t{info.output_width} * 3;
    // The buffer belongs to the caller, so it is still freed normally when an error jumps out of
    // this frame.
    rgb.assign(stride * info.output_height, 0);
    // Each successful read advances output_scanline, which both places the next row and ends the
    // loop.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};

bool IsPng(std::span<const std::uint8_t> b) {
    return b.size() >= 4 && std::memcmp(b.data(), kPngSignature, 4) == 0;
}

// Where the colour and mask rows of an icon's bitmap entry lie; nothing when the header promises
// more than the entry holds.
struct IconBitmap {
    InfoHeader header;
    int width = 0;
    int height = 0;
    std::size_t tableAt = 0;
    std::size_t tableBytes = 0;
    std::size_t colourAt = 0;
    std::size_t colourBytes = 0;
    std::size_t maskAt = 0;
};

// Computes where each part lies: header, colour table, colour rows, then mask rows. An icon of 32
// by 32 at 4 bits with a 40-byte header and a full table has the table at 40, colours at 104 and
// the mask at 616, and needs 744 bytes. The picture must hold at least 40 bytes, which
// FirstIconEntry checks.
std::optional<IconBitmap> LayOutIconBitmap(std::span<const std::uint8_t> picture) {
    IconBitmap icon;
    icon.header = ReadInfoHeader(picture, 0);
    const InfoHeader& h = icon.header;
    if (h.size < kInfoHeader || h.width <= 0 || h.height <= 0 || h.width > 1024 || h.height > 2048) return {};
    if (!KnownBitCount(h.bitCount) || (h.compression != kRgb)) return {};
    icon.width = h.width;
    // The header counts colour and mask rows together, so 64 means an icon 32 high. A height of 1
    // halves to zero and is refused.
    icon.height = h.height / 2;
    if (icon.height < 1) return {};
    const std::uint64_t colourStride = Stride(static_cast<std::uint64_t>(h.width), h.bitCount);
    const std::uint64_t maskStride = Stride(static_cast<std::uint64_t>(h.width), 1);
    const std::uint64_t tableBytes = std::uint64_t{TableColours(h.bitCount, h.colorsUsed)} * 4;
    // Summed in 64 bits, so large header values cannot wrap around and pass the size test.
    const std::uint64_t total = std::uint64_t{h.size} + tableBytes +
                                (colourStride + maskStride) * static_cast<std::uint64_t>(icon.height);
    if (total > picture.size()) return {};
    icon.tableAt = h.size;
    icon.tableBytes = static_cast<std::size_t>(tableBytes);
    icon.colourAt = static_cast<std::size_t>(h.size + tableBytes);
    icon.colourBytes = static_cast<std::size_t>(colourStride * static_cast<std::uint64_t>(icon.height));
    icon.maskAt = icon.colourAt + icon.colourBytes;
    return icon;
}

} // namespace

std::optional<PixelImage> DecodeBmp(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    if (bytes.size() < kFileHeader + kInfoHeader || bytes[0] != 'B' || bytes[1] != 'M') return {};
    const std::uint32_t bitsOffset = LoadU32(bytes, 10);
    const InfoHeader h = ReadInfoHeader(bytes, kFileHeader);
    // The subtraction cannot wrap, because the file was found to be at least 54 bytes long.
    if (h.size < kInfoHeader || h.size > bytes.size() - kFileHeader) return {};
    // INT32_MIN is refused because its positive counterpart does not fit the int that holds the
    // row count.
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN) return {};
    const std::uint64_t rows =
        static_cast<std::uint64_t>(h.height < 0 ? -static_cast<std::int64_t>(h.height) : h.height);
    if (static_cast<std::uint64_t>(h.width) * rows > maxPixels) return {};
    if (!KnownBitCount(h.bitCount)) return {};
    if (h.compression != kRgb && !(h.compression == kBitFields && (h.bitCount == 16 || h.bitCount == 32)))
        return {};

    DibLayout dib;
    dib.width = h.width;
    dib.height = static_cast<int>(rows);
    dib.bottomUp = h.height > 0;
    dib.bitCount = h.bitCount;
    // Uncompressed 16-bit pixels have 5 bits per channel. Bit fields replace these masks further
    // down.
    if (h.bitCount == 16) {
        dib.masks[0] = 0x7C00;
        dib.masks[1] = 0x03E0;
        dib.masks[2] = 0x001F;
    }
    // Between the header and the pixels: the colour table, or for bit fields behind a 40-byte header
    // the three masks (longer headers hold them at their offset 40).
    std::uint64_t afterHeader = 0;
    const std::size_t headerEnd = kFileHeader + h.size;
    if (h.bitCount <= 8) {
        afterHeader = std::uint64_t{TableColours(h.bitCount, h.colorsUsed)} * 4;
        if (afterHeader > bytes.size() - headerEnd) return {};
        dib.table = bytes.subspan(headerEnd, static_cast<std::size_t>(afterHeader));
    } else if (h.compression == kBitFields) {
        const std::size_t masksAt = h.size == kInfoHeader ? headerEnd : kFileHeader + kInfoHeader;
        if (h.size == kInfoHeader) afterHeader = 12;
        // A longer header must reach at least 52 bytes to contain all three masks.
        if (h.size != kInfoHeader && h.size < kInfoHeader + 12) return {};
        if (masksAt + 12 > bytes.size()) return {};
        for (std::size_t i = 0; i < 3; ++i) dib.masks[i] = LoadU32(bytes, masksAt + 4 * i);
    }
    const std::uint64_t imageBytes = Stride(static_cast<std::uint64_t>(h.width), h.bitCount) * rows;
    // The pixels may start after a gap but may not overlap the header, table or masks. The offset
    // is compared with the file size first, so the subtraction that follows cannot wrap.
    if (bitsOffset < headerEnd + afterHeader || bitsOffset > bytes.size() ||
        imageBytes > bytes.size() - bitsOffset)
        return {};
    dib.bits = bytes.subspan(bitsOffset, static_cast<std::size_t>(imageBytes));
    return DecodeRows(dib);
}

std::optional<PixelImage> DecodeJpeg(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) return {};
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
    // On failure the width and height may already be set, but they are not used.
    if (!DecodeJpegRgb(bytes, maxPixels, rgb, width, height)) return {};
    PixelImage image(width, height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = Argb(0xFF, rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    return image;
}

std::optional<PixelImage> DecodeBitmapOrJpeg(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    // The first two bytes settle the format; a damaged bitmap is not tried as a JPEG afterwards.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, maxPixels);
    return DecodeJpeg(bytes, maxPixels);
}

std::optional<IconEntry> FirstIconEntry(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeader = 6;
    constexpr std::size_t kEntry = 16;
    // The file starts with a zero word, the type (1 for icons) and the number of entries, which
    // must not be zero.
    if (bytes.size() < kHeader + kEntry || LoadU16(bytes, 0) != 0 || LoadU16(bytes, 2) != 1 ||
        LoadU16(bytes, 4) == 0)
        return {};
    IconEntry entry;
    // A size byte cannot hold 256, so the format writes it as 0.
    entry.width = bytes[kHeader] == 0 ? 256 : bytes[kHeader];
    entry.height = bytes[kHeader + 1] == 0 ? 256 : bytes[kHeader + 1];
    const std::uint32_t size = LoadU32(bytes, kHeader + 8);
    const std::uint32_t offset = LoadU32(bytes, kHeader + 12);
    if (size < kInfoHeader || offset > bytes.size() || size > bytes.size() - offset) return {};
    entry.picture = bytes.subspan(offset, size);
    entry.png = IsPng(entry.picture);
    // Bitmap entries are laid out here just to reject broken ones. PNG entries pass with only
    // their first four bytes checked: LoadIconPicture gives them to the system, and DecodeIcon
    // refuses them.
    if (!entry.png && !LayOutIconBitmap(entry.picture)) return {};
    return entry;
}

std::optional<PixelImage> DecodeIcon(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    const std::optional<IconEntry> entry = FirstIconEntry(bytes);
    if (!entry || entry->png) return {};
    const std::optional<IconBitmap> icon = LayOutIconBitmap(entry->picture);
    if (!icon) return {};
    if (static_cast<std::uint64_t>(icon->width) * static_cast<std::uint64_t>(icon->height) > maxPixels)
        return {};
    DibLayout dib;
    dib.width = icon->width;
    dib.height = icon->height;
    dib.bitCount = icon->header.bitCount;
    // Icon bitmaps are accepted only uncompressed, so 16-bit ones use the fixed 5-bit masks.
    if (dib.bitCount == 16) {
        dib.masks[0] = 0x7C00;
        dib.masks[1] = 0x03E0;
        dib.masks[2] = 0x001F;
    }
    dib.table = entry->picture.subspan(icon->tableAt, icon->tableBytes);
    dib.bits = entry->picture.subspan(icon->colourAt, icon->colourBytes);
    PixelImage image = DecodeRows(dib);

    // A 32-bit picture with any alpha carries its own transparency; the others take the mask's.
    bool ownAlpha = false;
    if (dib.bitCount == 32) {
        // Checks every fourth byte, the alpha of each pixel, and stops at the first nonzero one.
        for (std::size_t i = 3; i < dib.bits.size() && !ownAlpha; i += 4) ownAlpha = dib.bits[i] != 0;
    }
    const std::size_t stride =
        static_cast<std::size_t>(Stride(static_cast<std::uint64_t>(icon->width), dib.bitCount));
    const std::size_t maskStride =
        static_cast<std::size_t>(Stride(static_cast<std::uint64_t>(icon->width), 1));
    for (int y = 0; y < image.height; ++y) {
        // Colour and mask rows are both stored bottom-up, so the same flipped row index serves
        // both.
        const auto row = static_cast<std::size_t>(image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            std::uint32_t alpha = 0xFF;
            if (ownAlpha) {
                alpha = dib.bits[row * stride + ux * 4 + 3];
            } else {
                const std::uint8_t maskByte = entry->picture[icon->maskAt + row * maskStride + ux / 8];
                // A set mask bit means transparent; the leftmost pixel is the highest bit of its
                // byte.
                if ((maskByte >> (7 - ux % 8)) & 1) alpha = 0;
            }
            std::uint32_t& p = image.At(x, y);
            // Only the alpha is replaced. A transparent pixel keeps its colour here, whereas
            // PixelsFromIcon clears masked pixels to zero.
            p = (p & 0x00FFFFFF) | alpha << 24;
        }
    }
    return image;
}

} // namespace vt::ui
