/*
 * Bitmap, JPEG and icon files are built in memory, passed to the loaders and checked through the
 * GDI objects that come back. Refusal tests start from a well-formed file and spoil one field or
 * its length, so each case names the rule it breaks. Loaders report failure by returning an empty
 * handle wrapper.
 */
#include "tests/native/ui/bmp_file_builder.h"
#include "ui/gdi_object.h"
#include "ui/picture.h"
#include "ui/picture_encode.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include <windows.h>

namespace vt::ui {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes little-endian, low byte first, over bytes that already exist. The vector never grows, so
// it must reach at least two bytes past the offset, or four for Put32.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

using test::BmpSpec;
using test::MakeBmp;

COLORREF PixelAt(HBITMAP bitmap, int x, int y) {
    MemoryDC dc;
    // GetPixel reads only through a device context. Declared after dc, the restorer runs first and
    // takes the bitmap out again before the context is deleted.
    SelectionRestorer selected(dc.Get(), bitmap);
    return GetPixel(dc.Get(), x, y);
}

TEST(BitmapPicture, ReadsTrueColourRowsBottomUp) {
    // Bottom row first: blue, green; then the top row: red, white. Rows padded to 8 bytes.
    BmpSpec spec;
    spec.pixels = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    UniqueBitmap bitmap = LoadBitmapPicture(MakeBmp(spec));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(BitmapSize(bitmap.Get()).cx, 2);
    EXPECT_EQ(BitmapSize(bitmap.Get()).cy, 2);
    // Here y counts from the top, so row 0 is the second row stored. Each pixel is stored blue,
    // green, red.
    EXPECT_EQ(PixelAt(bitmap.Get(), 0, 0), RGB(0xFF, 0, 0));
    EXPECT_EQ(PixelAt(bitmap.Get(), 1, 0), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(PixelAt(bitmap.Get(), 0, 1), RGB(0, 0, 0xFF));
    EXPECT_EQ(PixelAt(bitmap.Get(), 1, 1), RGB(0, 0xFF, 0));
}

TEST(BitmapPicture, ReadsPaletteAndTopDownRows) {
    BmpSpec spec;
    // A negative height marks rows stored top first. Table entries are blue, green, red and a
    // spare byte, so index 1, stored as 30 20 10, must come out as RGB(0x10, 0x20, 0x30).
    spec.height = -1;
    spec.bitCount = 8;
    spec.colorsUsed = 2;
    spec.table = {0, 0, 0, 0, 0x30, 0x20, 0x10, 0};
    spec.pixels = {1, 0, 0, 0};
    UniqueBitmap bitmap = LoadBitmapPicture(MakeBmp(spec));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(PixelAt(bitmap.Get(), 0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(PixelAt(bitmap.Get(), 1, 0), RGB(0, 0, 0));
}

TEST(BitmapPicture, RefusesWhatDoesNotAddUp) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    auto with = [](auto change) {
        BmpSpec spec;
        change(spec);
        return MakeBmp(spec);
    };
    Bytes shortPixels = MakeBmp({});
    shortPixels.resize(shortPixels.size() - 1);
    Bytes offsetPast = MakeBmp({});
    // Offset 10 holds where the pixels start and offset 14 the length of the info header. The
    // cases below overwrite these two fields.
    Put32(offsetPast, 10, 0x7FFFFFF0);
    Bytes offsetInHeader = MakeBmp({});
    Put32(offsetInHeader, 10, 20);
    Bytes headerPast = MakeBmp({});
    Put32(headerPast, 14, 0xFFFFFF00);
    Bytes coreHeader = MakeBmp({});
    Put32(coreHeader, 14, 12);
    const Case cases[] = {
        {"empty", {}},
        {"signature only", {'B', 'M'}},
        {"pixels cut short", shortPixels},
        {"pixel offset past the end", offsetPast},
        {"pixel offset inside the header", offsetInHeader},
        {"header longer than the file", headerPast},
        {"old core header", coreHeader},
        {"no width", with([](BmpSpec& s) { s.width = 0; })},
        {"negative width", with([](BmpSpec& s) { s.width = -2; })},
        {"no height", with([](BmpSpec& s) { s.height = 0; })},
        {"too many pixels", with([](BmpSpec& s) {
             // 65536 x 1025 is 67,174,400 pixels, one row more than 65536 x 1024. At one bit each
             // they would take only about 8 MB, so the pixel count has to be judged apart from the
             // byte count.
             s.width = 65536;
             s.height = 1025;
             s.bitCount = 1;
             s.table = Bytes(8, 0);
             s.pixels = Bytes(4, 0);
         })},
        {"odd bit count", with([](BmpSpec& s) { s.bitCount = 3; })},
        {"run-length coding", with([](BmpSpec& s) {
             s.bitCount = 8;
             s.compression = BI_RLE8;
             s.table = Bytes(1024, 0);
         })},
        {"colour table missing", with([](BmpSpec& s) { s.bitCount = 8; })},
    };
    for (const Case& c : cases) EXPECT_FALSE(LoadBitmapPicture(c.bytes)) << c.what;
}

// A JPEG file of one colour, written by the project's own encoder.
Bytes EncodeJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The qualified name finds the encoder declared in ui itself; an unqualified call would
    // consider this helper first.
    return ui::EncodeJpeg(PixelImage(width, height, Argb(0xFF, r, g, b)));
}

bool Near(COLORREF a, COLORREF b) {
    // JPEG is lossy, so each channel may be off by up to 5 either way: 0xC0 matches 0xC5 but not
    // 0xC6.
    auto close = [](int x, int y) { return x - y < 6 && y - x < 6; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}

TEST(JpegPicture, DecodesIntoABitmapOfItsSize) {
    UniqueBitmap bitmap = LoadBitmapPicture(EncodeJpeg(24, 10, 0xC0, 0x40, 0x20));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(BitmapSize(bitmap.Get()).cx, 24);
    EXPECT_EQ(BitmapSize(bitmap.Get()).cy, 10);
    EXPECT_TRUE(Near(PixelAt(bitmap.Get(), 5, 5), RGB(0xC0, 0x40, 0x20)))
        << std::hex << PixelAt(bitmap.Get(), 5, 5);
}

TEST(JpegPicture, RefusesBrokenData) {
    const Bytes good = EncodeJpeg(8, 8, 1, 2, 3);
    Bytes header(good.begin(), good.begin() + 30);
    // Opens with the JPEG start marker FF D8, so the refusal has to come from what follows it.
    Bytes garbage = {0xFF, 0xD8, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    EXPECT_FALSE(LoadBitmapPicture(header));
    EXPECT_FALSE(LoadBitmapPicture(garbage));
}

// An icon file with one 32-bit picture of size x size pixels; claimed gives the picture header's width.
Bytes MakeIcon(int size, int claimed) {
    const std::uint32_t colorBytes = static_cast<std::uint32_t>(size * size * 4);
    // Mask rows hold one bit per pixel and are padded to 4 bytes: 16 pixels need 2 bytes but take
    // 4.
    const std::uint32_t maskBytes = static_cast<std::uint32_t>(((size + 31) / 32) * 4 * size);
    const std::uint32_t picture = 40 + colorBytes + maskBytes;
    Bytes b(6 + 16 + picture, 0);
    Put16(b, 2, 1);
    Put16(b, 4, 1);
    b[6] = static_cast<std::uint8_t>(size);
    b[7] = static_cast<std::uint8_t>(size);
    Put16(b, 6 + 4, 1);
    Put16(b, 6 + 6, 32);
    Put32(b, 6 + 8, picture);
    Put32(b, 6 + 12, 22);
    Put32(b, 22, 40);
    Put32(b, 26, static_cast<std::uint32_t>(claimed));
    // An icon's header gives twice the height, since it counts the colour rows and the mask rows
    // together.
    Put32(b, 30, static_cast<std::uint32_t>(claimed * 2));
    Put16(b, 34, 1);
    Put16(b, 36, 32);
    for (std::uint32_t i = 0; i < colorBytes; i += 4) Put32(b, 62 + i, 0xFF00FF00);
    return b;
}

TEST(IconPicture, LoadsTheFirstPicture) {
    UniqueIcon icon = LoadIconPicture(MakeIcon(16, 16));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.Get(), &info));
    // GetIconInfo creates two new bitmaps that the caller must delete, so both are wrapped even
    // though only the colour one is checked.
    UniqueBitmap color(info.hbmColor);
    UniqueBitmap mask(info.hbmMask);
    EXPECT_EQ(BitmapSize(color.Get()).cx, 16);
}

TEST(IconPicture, RefusesWhatDoesNotAddUp) {
    Bytes offsetPast = MakeIcon(16, 16);
    // Added in 32 bits, this offset and the size 1128 wrap round to 1112, which looks as if it
    // fits in 1150 bytes. The range check must not be fooled by that.
    Put32(offsetPast, 6 + 12, 0xFFFFFFF0);
    Bytes sizePast = MakeIcon(16, 16);
    Put32(sizePast, 6 + 8, 0x7FFFFFFF);
    Bytes wrongType = MakeIcon(16, 16);
    Put16(wrongType, 2, 2);
    Bytes noPictures = MakeIcon(16, 16);
    Put16(noPictures, 4, 0);
    // The last case claims 64 x 64 pixels, 16384 colour bytes, in a picture of 1128 bytes.
    const Bytes cases[] = {{}, offsetPast, sizePast, wrongType, noPictures, MakeIcon(16, 64)};
    for (const Bytes& c : cases) EXPECT_FALSE(LoadIconPicture(c)) << &c - cases;
}

} // namespace
} // namespace vt::ui
