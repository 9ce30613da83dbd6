/*
 * Checks the decoders that turn bitmap, JPEG and icon bytes into pixel images, and the lookup that
 * picks a decoder by picture class name. Valid input comes from the bitmap builder or from the
 * program's own encoders, and expected pixels are compared as ARGB values. For the refusals a good
 * file is made first and then damaged in one place, so that a failure can be traced to that
 * change. Refusal shows as an empty optional.
 */
#include "base/bytes.h"
#include "tests/native/ui/bmp_file_builder.h"
#include "ui/picture_class.h"
#include "ui/picture_decode.h"
#include "ui/picture_encode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vt::ui {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The arguments run alpha, red, green, blue, whereas bitmap files store blue first; the byte
// tables below are therefore in the opposite order.
constexpr std::uint32_t kRed = Argb(0xFF, 0xFF, 0, 0);
constexpr std::uint32_t kGreen = Argb(0xFF, 0, 0xFF, 0);
constexpr std::uint32_t kBlue = Argb(0xFF, 0, 0, 0xFF);
constexpr std::uint32_t kWhite = Argb(0xFF, 0xFF, 0xFF, 0xFF);
constexpr std::uint32_t kBlack = Argb(0xFF, 0, 0, 0);

using test::BmpSpec;
using test::MakeBmp;

// Writes each value low byte first, as bitmap files need: 0xF800 becomes 00 F8 00 00. It supplies
// the three colour masks that stand between header and rows when compression is 3.
Bytes Le32(std::initializer_list<std::uint32_t> values) {
    Bytes b;
    for (std::uint32_t v : values)
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return b;
}

// Rows are padded to a multiple of 4 bytes: two 24-bit pixels take 6 bytes and 2 of padding, two
// 8-bit pixels take 2 and 2.
TEST(DecodeBmp, ReadsEveryPixelLayout) {
    // Each case is 2 x 2 pixels: top row (a, b), bottom row (c, d); rows are stored bottom-up unless
    // the height is negative.
    const Bytes palette2 = {0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0}; // red, white
    struct Case {
        const char* what;
        BmpSpec spec;
        std::vector<std::uint32_t> pixels; // top row first
    };
    // In the 1-bit case 0x40 starts with the bits 0 and 1, so the bottom row is red, white; 0x80
    // starts with 1 and 0, so the top row is white, red. In the 5-5-5 case 0x7C00 has all five red
    // bits set, and these must widen to a full 0xFF.
    const Case cases[] = {
        {"24 bits, bottom-up",
         {2, 2, 24, 0, 0, {}, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
         {kRed, kWhite, kBlue, kGreen}},
        {"24 bits, top-down",
         {2, -2, 24, 0, 0, {}, {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
         {kRed, kWhite, kBlue, kGreen}},
        {"1 bit with a palette",
         {2, 2, 1, 0, 2, palette2, {0x40, 0, 0, 0, 0x80, 0, 0, 0}},
         {kWhite, kRed, kRed, kWhite}},
        {"4 bits with a palette",
         {2, 2, 4, 0, 2, palette2, {0x10, 0, 0, 0, 0x01, 0, 0, 0}},
         {kRed, kWhite, kWhite, kRed}},
        {"8 bits, index past the used colours is black",
         {2, 2, 8, 0, 2, palette2, {1, 7, 0, 0, 0, 1, 0, 0}},
         {kRed, kWhite, kWhite, kBlack}},
        {"16 bits, 5-5-5",
         {2, 2, 16, 0, 0, {}, {0x1F, 0, 0, 0x7C, 0xFF, 0x7F, 0xE0, 0x03}},
         {kWhite, kGreen, kBlue, kRed}},
        {"16 bits, 5-6-5 bit fields",
         {2, 2, 16, 3, 0, Le32({0xF800, 0x07E0, 0x001F}), {0x1F, 0, 0, 0xF8, 0xE0, 0x07, 0xFF, 0xFF}},
         {kGreen, kWhite, kBlue, kRed}},
        {"32 bits, alpha byte ignored",
         {2, -2, 32, 0, 0, {}, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0x80, 0, 0xFF, 0, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}},
         {kRed, kBlue, kGreen, kWhite}},
        {"32 bits, bit fields",
         {2,
          -2,
          32,
          3,
          0,
          Le32({0xFF000000, 0x00FF0000, 0x0000FF00}),
          {0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF}},
         {kRed, kGreen, kBlue, kWhite}},
    };
    for (const Case& c : cases) {
        const std::optional<PixelImage> image = DecodeBmp(MakeBmp(c.spec));
        // ASSERT ends the test here, since reading an empty optional below would be undefined.
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->width, 2) << c.what;
        EXPECT_EQ(image->height, 2) << c.what;
        EXPECT_EQ(image->pixels, c.pixels) << c.what;
    }
}

TEST(DecodeBmp, RefusesWhatDoesNotAddUp) {
    auto with = [](auto change) {
        BmpSpec spec;
        // Sixteen bytes are the two 8-byte rows of the default picture. Giving them explicitly
        // also keeps the builder from allocating rows for the huge heights set below.
        spec.pixels = Bytes(16, 0);
        change(spec);
        return MakeBmp(spec);
    };
    const Bytes good = with([](BmpSpec&) {});
    // The unchanged file must decode, or the refusals below would prove nothing.
    ASSERT_TRUE(DecodeBmp(good));
    // One byte less than the 54 header bytes and 16 row bytes.
    const Bytes shortRows(good.begin(), good.end() - 1);
    Bytes offsetPast = good;
    // Offset 10 holds the place where the rows start.
    StoreU32(offsetPast, 10, 0x7FFFFFF0);
    Bytes offsetInHeader = good;
    // 20 lies inside the 54 bytes of headers, so rows starting there would overlap them.
    StoreU32(offsetInHeader, 10, 20);
    Bytes headerPast = good;
    // Offset 14 holds the info header's own size; a value this near the 32-bit limit would wrap
    // round if added to an offset in 32 bits.
    StoreU32(headerPast, 14, 0xFFFFFF00);
    Bytes coreHeader = good;
    // 12 is the size of BITMAPCOREHEADER, whose fields are laid out differently from those of the
    // 40-byte header.
    StoreU32(coreHeader, 14, 12);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"signature only", {'B', 'M'}},
        {"not a bitmap", Bytes(80, 'x')},
        {"rows cut short", shortRows},
        {"pixel offset past the end", offsetPast},
        {"pixel offset inside the header", offsetInHeader},
        {"header longer than the file", headerPast},
        {"old core header", coreHeader},
        {"no width", with([](BmpSpec& s) { s.width = 0; })},
        {"negative width", with([](BmpSpec& s) { s.width = -2; })},
        {"no height", with([](BmpSpec& s) { s.height = 0; })},
        {"most negative height", with([](BmpSpec& s) { s.height = INT32_MIN; })},
        {"more pixels than allowed", with([](BmpSpec& s) {
             // 65536 times 1025 is 67,174,400 pixels. At one bit each they need a palette of two
             // entries, which the 8 table bytes supply.
             s.width = 65536;
             s.height = 1025;
             s.bitCount = 1;
             s.table = Bytes(8, 0);
         })},
        {"odd bit count", with([](BmpSpec& s) { s.bitCount = 3; })},
        {"run-length coding", with([](BmpSpec& s) {
             // Compression 1 is BI_RLE8. The full table of 256 four-byte entries is present, so
             // the palette is not the reason for the refusal.
             s.bitCount = 8;
             s.compression = 1;
             s.table = Bytes(1024, 0);
         })},
        {"bit fields on 24 bits", with([](BmpSpec& s) { s.compression = 3; })},
        {"colour table missing", with([](BmpSpec& s) {
             // With no used-colour count, 8 bits call for 256 entries or 1024 bytes, but the file
             // ends 8 bytes after its headers.
             s.bitCount = 8;
             s.pixels = {};
         })},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeBmp(c.bytes)) << c.what;
}

TEST(DecodeBmp, TheWriterRoundTrips) {
    PixelImage image(3, 2);
    // The colours are all opaque because 24-bit files have no alpha to bring back. The width of 3
    // makes the 24-bit rows 9 bytes long, so padding to 12 is tested too.
    image.pixels = {kRed, kGreen, kBlue, kWhite, kBlack, Argb(0xFF, 0x12, 0x34, 0x56)};
    for (int bits : {24, 32}) {
        const std::optional<PixelImage> back = DecodeBmp(EncodeBmp(image, bits));
        ASSERT_TRUE(back) << bits;
        EXPECT_EQ(*back, image) << bits;
    }
}

// JPEG loses detail, so colours may differ by up to 6 in each channel: 0xC0 matches 0xC6 but not
// 0xC7. Alpha must be equal.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        const int x = static_cast<int>((a >> shift) & 0xFF);
        const int y = static_cast<int>((b >> shift) & 0xFF);
        if (x - y > 6 || y - x > 6) return false;
    }
    return (a >> 24) == (b >> 24);
}

TEST(DecodeJpeg, DecodesWhatTheWriterWrote) {
    const std::uint32_t colour = Argb(0xFF, 0xC0, 0x40, 0x20);
    const std::optional<PixelImage> image = DecodeJpeg(EncodeJpeg(PixelImage(24, 10, colour)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 24);
    EXPECT_EQ(image->height, 10);
    EXPECT_TRUE(Near(image->At(5, 5), colour)) << std::hex << image->At(5, 5);
    EXPECT_TRUE(image->Opaque());
    // The combined decoder has to recognise JPEG from the bytes alone, as no kind is passed.
    EXPECT_TRUE(DecodeBitmapOrJpeg(EncodeJpeg(PixelImage(4, 4, colour))));
}

TEST(DecodeJpeg, RefusesBrokenOrOversizedData) {
    const Bytes good = EncodeJpeg(PixelImage(64, 64, kRed));
    // Thirty bytes keep the start of the file but none of the picture data.
    const Bytes header(good.begin(), good.begin() + 30);
    // FF D8 is the JPEG start marker, so the data looks right at first and fails only after it.
    const Bytes garbage = {0xFF, 0xD8, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    EXPECT_FALSE(DecodeJpeg(header));
    EXPECT_FALSE(DecodeJpeg(garbage));
    EXPECT_FALSE(DecodeJpeg({}));
    // The second argument is the largest pixel count allowed, and it is inclusive: 4095 refuses a
    // 64 by 64 picture and 4096 accepts it.
    EXPECT_FALSE(DecodeJpeg(good, 64 * 64 - 1));
    EXPECT_TRUE(DecodeJpeg(good, 64 * 64));
}

TEST(DecodeIcon, TakesTransparencyFromAlphaOrFromTheMask) {
    PixelImage picture(2, 2);
    picture.pixels = {Argb(0xFF, 0xFF, 0, 0), Argb(0x80, 0, 0xFF, 0), 0, Argb(0xFF, 0, 0, 0xFF)};
    const std::optional<PixelImage> withAlpha = DecodeIcon(EncodeIcon(picture));
    ASSERT_TRUE(withAlpha);
    EXPECT_EQ(withAlpha->pixels, picture.pixels);

    // No alpha at all in a 32-bit picture: the mask says which pixels are clear.
    Bytes noAlpha = EncodeIcon(picture);
    // The colour bytes follow the 6-byte icon directory, one 16-byte entry and the 40-byte info
    // header.
    const std::size_t colourAt = 22 + 40;
    // Alpha is the last of each pixel's four bytes, so this clears bytes 3, 7, 11 and 15 of the
    // four pixels.
    for (std::size_t i = 3; i < 16; i += 4) noAlpha[colourAt + i] = 0;
    const std::optional<PixelImage> masked = DecodeIcon(noAlpha);
    ASSERT_TRUE(masked);
    // The mask has one bit per pixel and knows only clear or opaque: the half-transparent green
    // comes back with alpha 0xFF, and only the fully clear pixel stays 0.
    EXPECT_EQ(masked->pixels, (std::vector<std::uint32_t>{kRed, Argb(0xFF, 0, 0xFF, 0), 0, kBlue}));
}

TEST(DecodeIcon, RefusesWhatDoesNotAddUp) {
    const Bytes good = EncodeIcon(PixelImage(16, 16, kRed));
    ASSERT_TRUE(DecodeIcon(good));
    // Overwrites one field in a copy of the good icon, 32 bits wide unless told otherwise. Type
    // and count are 16-bit fields, and a wide write would spill into the field after them.
    auto changed = [&](std::size_t at, std::uint32_t value, bool wide = true) {
        Bytes b = good;
        if (wide)
            StoreU32(b, at, value);
        else
            StoreU16(b, at, static_cast<std::uint16_t>(value));
        return b;
    };
    Bytes png = good;
    // The first picture starts at offset 22, so these four bytes replace its info header size with
    // the start of a PNG signature.
    png[22] = 0x89;
    png[23] = 'P';
    png[24] = 'N';
    png[25] = 'G';
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Offsets 6 + 8 and 6 + 12 are the entry's size and position fields; 22 + 4 and 22 + 8 are the
    // width and height in the info header. An icon's stored height counts colour and mask rows
    // together, so 128 means 64 rows.
    const Case cases[] = {
        {"empty", {}},
        {"offset past the end", changed(6 + 12, 0xFFFFFFF0)},
        {"size past the end", changed(6 + 8, 0x7FFFFFFF)},
        {"cursor file type", changed(2, 2, false)},
        {"no pictures", changed(4, 0, false)},
        {"header wider than the picture's bytes", changed(22 + 4, 64)},
        {"header higher than the picture's bytes", changed(22 + 8, 128)},
        {"stored as PNG", png},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeIcon(c.bytes)) << c.what;
    const std::optional<IconEntry> entry = FirstIconEntry(png);
    ASSERT_TRUE(entry);
    // The directory entry can still be read and reports PNG, so a caller can tell this case from a
    // damaged icon.
    EXPECT_TRUE(entry->png);
}

TEST(PictureClass, IsFoundByNameWithoutRegardToCase) {
    struct Case {
        std::string name;
        std::optional<PictureClass> kind;
    };
    const Case cases[] = {
        {"TIcon", PictureClass::Icon},      {"TBitmap", PictureClass::Bitmap},
        {"TJPEGImage", PictureClass::Jpeg}, {"tbitmap", PictureClass::Bitmap},
        {"TPngImage", std::nullopt},        {"", std::nullopt},
        {"TBitmap ", std::nullopt},
    };
    // Apart from case the whole name has to match, so a trailing space is enough to find nothing.
    for (const Case& c : cases) EXPECT_EQ(FindPictureClass(c.name), c.kind) << c.name;
}

TEST(PictureClass, LoadsOnlyItsOwnKind) {
    const Bytes bmp = EncodeBmp(PixelImage(2, 2, kRed));
    const Bytes jpeg = EncodeJpeg(PixelImage(8, 8, kRed));
    const Bytes icon = EncodeIcon(PixelImage(4, 4, kRed));
    EXPECT_TRUE(LoadPictureOfClass(PictureClass::Bitmap, bmp));
    // The class decides the format and there is no falling back to another: JPEG bytes are refused
    // here, though DecodeBitmapOrJpeg accepts such data.
    EXPECT_FALSE(LoadPictureOfClass(PictureClass::Bitmap, jpeg));
    EXPECT_TRUE(LoadPictureOfClass(PictureClass::Jpeg, jpeg));
    EXPECT_FALSE(LoadPictureOfClass(PictureClass::Jpeg, bmp));
    EXPECT_TRUE(LoadPictureOfClass(PictureClass::Icon, icon));
    EXPECT_FALSE(LoadPictureOfClass(PictureClass::Icon, bmp));
}

} // namespace
} // namespace vt::ui
