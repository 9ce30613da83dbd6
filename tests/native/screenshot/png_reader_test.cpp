/*
 * Feeds the PNG reader pictures from two sources, the project's own writer and a small builder
 * that assembles chunks by hand, and compares the decoded 32-bit pixels. The builder can produce
 * what the writer tests do not show, such as filtered rows, palette pictures and damaged files.
 * Refused input must give no picture and a non-empty error text.
 */
#include "tools/screenshot/png_reader.h"
#include "tools/screenshot/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using vt::png::ReadPng;

// Most significant byte first, as PNG stores its integers: 0x01020304 is appended as 01 02 03 04.
void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, while the CRC covers the kind and the data but not the length.
// The kind must supply at least four characters.
void Chunk(std::vector<std::uint8_t>& out, const char* kind, const std::vector<std::uint8_t>& data) {
    Be32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(kind, kind + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Be32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG put together by hand: rows given with their filter byte already in front.
std::vector<std::uint8_t> Png(int width, int height, int type, const std::vector<std::uint8_t>& rows,
                              const std::vector<std::uint8_t>& palette = {}) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> header;
    Be32(header, static_cast<std::uint32_t>(width));
    Be32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, the colour type (2 for RGB, 3 for palette), then standard compression, standard
    // filtering and no interlacing.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(type), 0, 0, 0});
    Chunk(out, "IHDR", header);
    if (!palette.empty()) Chunk(out, "PLTE", palette);
    // compress takes the buffer's capacity in size and writes the real length back, so the vector
    // must be cut afterwards or the IDAT chunk would carry spare bytes.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(size);
    compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(size);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

TEST(PngReader, ReadsWhatTheWriterWrites) {
    vt::png::RgbImage image{3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90}};
    std::string error;
    const auto picture = ReadPng(vt::png::EncodePng(image), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 2);
    // A pixel is opaque alpha, red, green, blue from the top byte down: 10, 20, 30 becomes
    // 0xFF0A141E.
    EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0A141E,
                                                           0xFF28323C, 0xFF46505A}));
}

// In the average row the second pixel's red has 10 to the left and 40 above, so the mean 25 plus
// the stored 15 gives 40.
TEST(PngReader, UndoesEveryRowFilter) {
    // Two RGB pixels a row, each row filtered differently; every row decodes to (10,20,30) (40,60,80).
    const std::vector<std::uint8_t> rows = {
        0, 10, 20, 30, 40, 60, 80, // none
        1, 10, 20, 30, 30, 40, 50, // sub: left neighbour added
        2, 0,  0,  0,  0,  0,  0,  // up: the row above added
        3, 5,  10, 15, 15, 20, 25, // average of left and up
        4, 0,  0,  0,  0,  0,  0,  // Paeth
    };
    std::string error;
    const auto picture = ReadPng(Png(2, 5, 2, rows), error);
    ASSERT_TRUE(picture) << error;
    for (int y = 0; y < 5; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(picture->pixels[static_cast<std::size_t>(y) * 2], 0xFF0A141Eu);
        EXPECT_EQ(picture->pixels[static_cast<std::size_t>(y) * 2 + 1], 0xFF283C50u);
    }
}

TEST(PngReader, RefusesWhatItCannotRead) {
    const auto good = Png(1, 1, 2, {0, 1, 2, 3});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"cut in a chunk", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
        {"rows missing", Png(2, 2, 2, {0, 1, 2, 3, 4, 5, 6})},
        {"16-bit",
         [&] {
             auto b = good;
             // Offset 24 is 8 signature bytes, 4 of length, 4 of type, 4 of width and 4 of height.
             b[24] = 16; // bit depth in IHDR
             return b;
         }()},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadPng(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    // The row holds indexes 1 and 0, so the second palette entry (200, 100, 50) must come out
    // first.
    const auto palette = ReadPng(Png(2, 1, 3, {0, 1, 0}, {9, 9, 9, 200, 100, 50}), error);
    ASSERT_TRUE(palette) << error;
    EXPECT_EQ(palette->pixels, (std::vector<std::uint32_t>{0xFFC86432, 0xFF090909}));
}

} // namespace
