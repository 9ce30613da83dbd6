/*
 * Checks the border scheme's stream format by writing schemes, altering or cutting the bytes, and
 * reading them back. A stream holds a signature, six picture records that each start with a 32-bit
 * byte count, two 32-bit colour values and a final byte for transparency. Reading starts at the
 * stream's current position and fills the scheme part by part, so a failure halfway leaves the
 * earlier parts set. Inside a record, a picture is either a plain bitmap file or data behind an
 * 8-byte mark that names its kind.
 */
#include "base/bytes.h"
#include "ui/picture_encode.h"
#include "window/skin/border_scheme.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ui::Argb;
using ui::PictureClass;
using ui::PixelImage;

SchemePictureRecord Bitmap(int width, int height, std::uint32_t colour) {
    return {PictureClass::Bitmap, ui::EncodeBmp(PixelImage(width, height, colour))};
}

// Gives each picture its own size and colour, so two records swapped on the way would show up in a
// comparison. Tests call this again for the expected value, which relies on the encoders giving
// the same bytes each time.
BorderScheme FullScheme() {
    BorderScheme scheme;
    scheme.Picture(SchemePicture::Background) = Bitmap(4, 4, Argb(0xFF, 1, 2, 3));
    scheme.Picture(SchemePicture::CornerTop) = Bitmap(12, 20, Argb(0xFF, 0x10, 0, 0));
    scheme.Picture(SchemePicture::CornerBottom) = Bitmap(12, 8, Argb(0xFF, 0x20, 0, 0));
    // The one JPEG among the records makes the round trip cover the marked form too.
    scheme.Picture(SchemePicture::EdgeTop) =
        SchemePictureRecord{PictureClass::Jpeg, ui::EncodeJpeg(PixelImage(8, 20, Argb(0xFF, 0, 0x80, 0)))};
    scheme.Picture(SchemePicture::EdgeBottom) = Bitmap(8, 8, Argb(0xFF, 0, 0, 0x40));
    scheme.Picture(SchemePicture::EdgeSide) = Bitmap(6, 5, Argb(0xFF, 0x50, 0x50, 0));
    scheme.transparentColor = 0x00FF00FF;
    scheme.tolerance = 0x000A0A0A;
    scheme.transparent = true;
    return scheme;
}

Bytes Written(const BorderScheme& scheme) {
    MemoryStream out;
    WriteBorderScheme(out, scheme);
    return out.Bytes();
}

TEST(BorderScheme, RoundTripsEveryPart) {
    const BorderScheme scheme = FullScheme();
    MemoryStream in(Written(scheme));
    BorderScheme back;
    ReadBorderScheme(in, back);
    EXPECT_EQ(back, scheme);
    // Nothing may be left over, or whatever follows a scheme in a larger stream would be read from
    // the wrong place.
    EXPECT_EQ(in.Position(), in.Size());
    const PixelImage edgeTop = LoadSchemePicture(*back.Picture(SchemePicture::EdgeTop));
    // JPEG loses detail, so only the size of this picture is compared; the bitmap corner below
    // must match pixel for pixel.
    EXPECT_EQ(edgeTop.width, 8);
    EXPECT_EQ(edgeTop.height, 20);
    EXPECT_EQ(LoadSchemePicture(*back.Picture(SchemePicture::CornerTop)),
              PixelImage(12, 20, Argb(0xFF, 0x10, 0, 0)));
}

TEST(BorderScheme, ReadsFromTheStreamsPosition) {
    Bytes bytes = {9, 9, 9};
    const Bytes scheme = Written(FullScheme());
    bytes.insert(bytes.end(), scheme.begin(), scheme.end());
    MemoryStream in(bytes);
    // A reader that went back to the start would meet the three 9s instead of the signature.
    in.Seek(3, SeekOrigin::Begin);
    BorderScheme back;
    ReadBorderScheme(in, back);
    EXPECT_EQ(back, FullScheme());
}

TEST(BorderScheme, AWrongSignatureChangesNothing) {
    Bytes bytes = Written(FullScheme());
    StoreU32(bytes, 0, 0xF0CB1710);
    MemoryStream in(bytes);
    // Starts filled, so a reader that cleared or overwrote parts before checking the signature
    // would be noticed.
    BorderScheme out = FullScheme();
    try {
        ReadBorderScheme(in, out);
        // Reached only if nothing was thrown. The exception is caught by hand because its text is
        // checked as well.
        FAIL() << "no error";
    } catch (const SchemeFormatError& e) {
        EXPECT_STREQ(e.what(), "Bad border scheme format!");
    }
    EXPECT_EQ(out, FullScheme());
}

TEST(BorderScheme, ACutSchemeKeepsThePartsReadBeforeTheCut) {
    const Bytes whole = Written(FullScheme());
    // Offsets of the parts: the signature, then each record's count and bytes.
    std::vector<std::size_t> recordEnds;
    std::size_t at = 4;
    for (std::size_t i = 0; i < kSchemePictureCount; ++i) {
        // Skips the 4-byte count and the bytes it announces. A count of 100 at offset 4 would put
        // the record's end at 4 + 4 + 100 = 108.
        at += 4 + LoadU32(whole, at);
        recordEnds.push_back(at);
    }
    struct Case {
        std::size_t keep;        // bytes left in the stream
        std::size_t picturesSet; // pictures read before the cut
        bool coloursSet;
    };
    // The cuts fall after the signature, inside the first count, one byte before the first
    // record's end, right at that end, inside the fourth count, before the colours and before the
    // transparency byte. A record that lacks even one byte counts as not read.
    const Case cases[] = {
        {4, 0, false},
        {6, 0, false},
        {recordEnds[0] - 1, 0, false},
        {recordEnds[0], 1, false},
        {recordEnds[2] + 3, 3, false},
        {recordEnds[5], 6, false},
        {recordEnds[5] + 8, 6, true},
    };
    for (const Case& c : cases) {
        MemoryStream in(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep)));
        BorderScheme out;
        EXPECT_THROW(ReadBorderScheme(in, out), StreamError) << c.keep;
        // The pictures must be set as an unbroken run from the first; no record after the cut may
        // appear, not even an empty one.
        for (std::size_t i = 0; i < kSchemePictureCount; ++i)
            EXPECT_EQ(out.pictures[i].has_value(), i < c.picturesSet) << c.keep << " picture " << i;
        for (std::size_t i = 0; i < c.picturesSet; ++i) EXPECT_EQ(out.pictures[i], FullScheme().pictures[i]);
        EXPECT_EQ(out.transparentColor.has_value(), c.coloursSet) << c.keep;
        EXPECT_EQ(out.tolerance.has_value(), c.coloursSet) << c.keep;
        EXPECT_FALSE(out.transparent.has_value()) << c.keep;
    }
}

TEST(BorderScheme, ALyingCountNeverReadsPastTheStream) {
    Bytes bytes(4 + 4, 0);
    StoreU32(bytes, 0, kBorderSchemeSignature);
    // The count claims almost 4 GB while 100 bytes follow. Taken as a signed number it would be
    // -16, so a check must not let it pass as small.
    StoreU32(bytes, 4, 0xFFFFFFF0);
    bytes.insert(bytes.end(), 100, 0x42);
    MemoryStream in(bytes);
    BorderScheme out;
    EXPECT_THROW(ReadBorderScheme(in, out), StreamError);
    EXPECT_FALSE(out.pictures[0].has_value());
}

TEST(BorderScheme, TheTransparentByteIsOnForAnyValueButZero) {
    for (const std::uint8_t value : {0, 1, 2, 0xFF}) {
        Bytes bytes = Written(BorderScheme{});
        // The transparency flag is the last byte of a written scheme, so it can be replaced
        // without knowing any other offset.
        bytes.back() = value;
        MemoryStream in(bytes);
        BorderScheme out;
        ReadBorderScheme(in, out);
        // An unset optional equals neither true nor false, so this also proves that the flag was
        // read.
        EXPECT_EQ(out.transparent, value != 0) << int{value};
    }
}

TEST(BorderScheme, APictureRecordSaysItsKind) {
    const Bytes bmp = ui::EncodeBmp(PixelImage(1, 1));
    const Bytes jpeg = ui::EncodeJpeg(PixelImage(1, 1));
    // Builds the marked form: four zero bytes, the kind as a 32-bit number, then the picture data.
    auto marked = [](std::uint32_t kind, const Bytes& data) {
        Bytes b(8, 0);
        StoreU32(b, 4, kind);
        b.insert(b.end(), data.begin(), data.end());
        return b;
    };
    struct Case {
        const char* what;
        Bytes stored;
        SchemePictureRecord record;
    };
    // Kind 2 means JPEG, while 1 and 7 both end as a bitmap. Data that begins like a mark but
    // stops before its 8 bytes gives an empty bitmap record.
    const Case cases[] = {
        {"a bitmap file as it is", bmp, {PictureClass::Bitmap, bmp}},
        {"marked as JPEG", marked(2, jpeg), {PictureClass::Jpeg, jpeg}},
        {"marked as a bitmap", marked(1, bmp), {PictureClass::Bitmap, bmp}},
        {"marked with another kind", marked(7, bmp), {PictureClass::Bitmap, bmp}},
        {"nothing", {}, {PictureClass::Bitmap, {}}},
        {"a mark cut short", {0, 0, 0, 0, 2}, {PictureClass::Bitmap, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeSchemePictureBytes(c.stored), c.record) << c.what;
    // Bitmaps are written without a mark, so a record stored with mark 1 is read correctly but
    // comes out in the plain form when written again.
    EXPECT_EQ(EncodeSchemePicture({PictureClass::Bitmap, bmp}), bmp);
    EXPECT_EQ(EncodeSchemePicture({PictureClass::Jpeg, jpeg}), marked(2, jpeg));
}

TEST(BorderScheme, UndecodablePicturesAreEmpty) {
    EXPECT_TRUE(LoadSchemePicture({PictureClass::Bitmap, {'B', 'M', 1, 2}}).Empty());
    // The recorded class picks the decoder, not the data: a valid bitmap labelled as JPEG gives an
    // empty image and no exception.
    EXPECT_TRUE(LoadSchemePicture({PictureClass::Jpeg, ui::EncodeBmp(PixelImage(2, 2))}).Empty());
    EXPECT_TRUE(LoadSchemePicture({}).Empty());
}

} // namespace
} // namespace vt
