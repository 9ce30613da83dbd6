// Reads back what the PNG writer wrote with a small reader of its own: chunk layout, check values
// computed bit by bit, and the rows inflated with zlib.

#include "tools/screenshot/png_writer.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace {

using vt::png::EncodePng;
using vt::png::RgbImage;

// The bounds-checked at() turns a read past the end of a short file into an exception, which fails
// the test instead of reading foreign memory.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 |
           std::uint32_t{b.at(at + 2)} << 8 | b.at(at + 3);
}

// CRC-32 as PNG defines it (reflected polynomial 0xEDB88320), one bit at a time.
std::uint32_t BitwiseCrc(const std::uint8_t* data, std::size_t size) {
    // The register starts with all bits set and is inverted at the end. Both steps belong to the
    // definition; run over the four letters IEND, it gives the AE 42 60 82 expected further down.
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The bits are reflected, so the lowest one leaves first, and the polynomial is applied
        // only when that bit was set.
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFF;
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Splits the file into chunks and checks the signature and each check value on the way. Failures
// are recorded without stopping, so the caller still has to check the number of chunks before it
// indexes them.
std::vector<Chunk> ReadChunks(const std::vector<std::uint8_t>& png) {
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8), signature);
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    while (at < png.size()) {
        const std::uint32_t length = BigEndian(png, at);
        if (png.size() - at < 12u + length) {
            ADD_FAILURE() << "chunk runs past the end";
            break;
        }
        Chunk c;
        c.type.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                      png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        c.data.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                      png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        // The check value covers the four type letters and the data, hence length + 4 bytes from
        // at + 4; the length field stays out of it.
        EXPECT_EQ(BigEndian(png, at + 8 + length), BitwiseCrc(png.data() + at + 4, length + 4)) << c.type;
        chunks.push_back(std::move(c));
        // 12 is the framing round the data: 4 bytes of length, 4 of type and 4 of check value. An
        // empty IEND therefore takes exactly 12 bytes.
        at += 12 + length;
    }
    return chunks;
}

// The rows without their filter bytes; every filter byte must be 0 (none).
std::vector<std::uint8_t> Pixels(const std::vector<std::uint8_t>& idat, std::uint32_t width,
                                 std::uint32_t height) {
    // Three bytes a pixel plus the filter byte in front: a row 640 pixels wide takes 1921 bytes.
    const std::size_t row = std::size_t{width} * 3 + 1;
    std::vector<std::uint8_t> raw(row * height + 1); // one spare byte shows data beyond the rows
    uLongf size = static_cast<uLongf>(raw.size());
    // uncompress replaces size with the number of bytes it produced. One byte too many shows in
    // the size comparison, and more than the spare byte can hold makes the call itself fail.
    EXPECT_EQ(uncompress(raw.data(), &size, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
    EXPECT_EQ(size, row * height);
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t y = 0; y < height; ++y) {
        EXPECT_EQ(raw[y * row], 0) << "row " << y;
        pixels.insert(pixels.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * row + 1),
                      raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
    }
    return pixels;
}

// Encodes the picture, takes the file apart and compares it with the input. The fatal assertions
// guard the indexing that follows them; they leave this helper only, not the test that called it.
void ExpectRoundTrip(const RgbImage& image) {
    const std::vector<std::uint8_t> png = EncodePng(image);
    const std::vector<Chunk> chunks = ReadChunks(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_TRUE(chunks[2].data.empty());
    // The IEND chunk is the same in every PNG file, check value included.
    const std::vector<std::uint8_t> iend = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_EQ(std::vector<std::uint8_t>(png.end() - 12, png.end()), iend);

    // Width and height take four bytes each, and five single-byte settings follow, which makes 13.
    ASSERT_EQ(chunks[0].data.size(), 13u);
    EXPECT_EQ(BigEndian(chunks[0].data, 0), image.width);
    EXPECT_EQ(BigEndian(chunks[0].data, 4), image.height);
    // Eight bits a channel and colour type 2 (RGB), then zero for compression, filter method and
    // interlacing.
    EXPECT_EQ(std::vector<std::uint8_t>(chunks[0].data.begin() + 8, chunks[0].data.end()),
              (std::vector<std::uint8_t>{8, 2, 0, 0, 0}));
    EXPECT_EQ(Pixels(chunks[1].data, image.width, image.height), image.rgb);
}

TEST(PngWriter, SmallPictureReadsBackPixelForPixel) {
    RgbImage image{3,
                   2,
                   {255, 0, 0, 0, 255, 0, 0, 0, 255, //
                    1, 2, 3, 250, 251, 252, 0, 0, 0}};
    ExpectRoundTrip(image);
}

TEST(PngWriter, ScreenSizedPictureReadsBack) {
    // The three channels follow x, y and a mix of both, so swapped axes, shifted rows or exchanged
    // channels would show. The first two keep just the low byte and repeat after 256 pixels.
    RgbImage image{640, 480, {}};
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x)
            image.rgb.insert(image.rgb.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                               static_cast<std::uint8_t>((x * 7 + y * 13) % 251)});
    ExpectRoundTrip(image);
}

// The byte count must be width * height * 3, which is 12 for the 2 by 2 cases. The first two cases
// do match their product, 0, so a zero width or height has to be refused on its own account.
TEST(PngWriter, RejectsPicturesWhoseBytesDoNotMatch) {
    const struct {
        const char* what;
        RgbImage image;
    } cases[] = {
        {"no width", {0, 2, {}}},
        {"no height", {2, 0, {}}},
        {"a byte short", {2, 2, std::vector<std::uint8_t>(11)}},
        {"a byte over", {2, 2, std::vector<std::uint8_t>(13)}},
        {"a row over", {2, 2, std::vector<std::uint8_t>(18)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(EncodePng(c.image), std::invalid_argument);
    }
}

TEST(PngWriter, ScreenPixelsBecomeRedGreenBlueRows) {
    // Two rows of two pixels, rows 12 bytes apart; the last row stops after its pixels.
    const std::vector<std::uint8_t> bgrx = {
        0x10, 0x20, 0x30, 0xFF, 0x11, 0x21, 0x31, 0x00, 0xEE, 0xEE, 0xEE, 0xEE, // row 0 + padding
        0x40, 0x50, 0x60, 0x77, 0x41, 0x51, 0x61, 0x88,                         // row 1
    };
    // Screen pixels come as blue, green, red and a fourth byte that is dropped: 10 20 30 FF
    // becomes 30 20 10. The stride of 12 steps over the EE padding, which must not reach the
    // picture.
    const RgbImage image = vt::png::RgbFromBgrx(bgrx, 2, 2, 12);
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.rgb, (std::vector<std::uint8_t>{0x30, 0x20, 0x10, 0x31, 0x21, 0x11, //
                                                    0x60, 0x50, 0x40, 0x61, 0x51, 0x41}));

    // The least that is accepted is one full stride plus the pixels of the last row, 12 + 8 = 20
    // bytes; here there are 19.
    std::vector<std::uint8_t> shortOfOne(bgrx.begin(), bgrx.end() - 1);
    EXPECT_THROW(vt::png::RgbFromBgrx(shortOfOne, 2, 2, 12), std::invalid_argument);
    // Three pixels need 12 bytes, more than the stride of 8.
    EXPECT_THROW(vt::png::RgbFromBgrx(bgrx, 3, 2, 8), std::invalid_argument) << "stride shorter than a row";
}

} // namespace
