/*
 * Follows skins from bytes to buttons: a skin is written and read back, bad headers are refused,
 * and damaged entries are survived. A file holds a signature, a version, a border scheme with its
 * length and then twelve button entries, each a class name followed by counted picture data. The
 * SkinButtons tests start where the reader ends and check how such entries, or separately stored
 * button items, end up in ButtonSlots.
 */
#include "base/bytes.h"
#include "ui/picture_encode.h"
#include "window/skin/scheme_stream_io.h"
#include "window/skin/skin_buttons.h"
#include "window/skin/skin_file.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ui::Argb;
using ui::PixelImage;

const PixelImage kRedButton(16, 14, Argb(0xFF, 0xFF, 0, 0));

// Fills one border picture and three of the buttons, each with a different picture class, and
// leaves the other entries empty, so a round trip covers both kinds of entry.
SkinFile SampleSkin() {
    SkinFile skin;
    for (auto& picture : skin.scheme.pictures) picture = SchemePictureRecord{};
    skin.scheme.Picture(SchemePicture::EdgeSide) =
        SchemePictureRecord{ui::PictureClass::Bitmap, ui::EncodeBmp(PixelImage(3, 3))};
    skin.scheme.transparentColor = 0x00FF00FF;
    skin.scheme.tolerance = 0;
    skin.scheme.transparent = false;
    skin.buttons[0] = {"TBitmap", ui::EncodeBmp(kRedButton), false};
    skin.buttons[6] = {"TIcon", ui::EncodeIcon(kRedButton), false};
    skin.buttons[11] = {"TJPEGImage", ui::EncodeJpeg(kRedButton), false};
    return skin;
}

Bytes Written(const SkinFile& skin) {
    MemoryStream out;
    WriteSkinFile(out, skin);
    return out.Bytes();
}

TEST(SkinFile, RoundTrips) {
    const SkinFile skin = SampleSkin();
    MemoryStream in(Written(skin));
    const SkinFile back = ReadSkinFile(in);
    EXPECT_EQ(back.version, 2);
    EXPECT_EQ(back.scheme, skin.scheme);
    EXPECT_EQ(back.buttons, skin.buttons);
}

TEST(SkinFile, RefusesAWrongSignatureOrAnOldVersion) {
    struct Case {
        std::uint32_t signature;
        std::int32_t version;
        const char* message;
    };
    const Case cases[] = {
        {0xA5A4A400, 2, "Invalid signature"},
        {0x01A4A4A5, 2, "Invalid signature"},
        {kSkinFileSignature, 1, "Invalid file version"},
        {kSkinFileSignature, -5, "Invalid file version"},
    };
    for (const Case& c : cases) {
        // Each case patches a freshly written valid file, the signature at offset 0 and the
        // version at offset 4, so only the patched header can cause the error.
        Bytes bytes = Written(SampleSkin());
        StoreU32(bytes, 0, c.signature);
        StoreU32(bytes, 4, static_cast<std::uint32_t>(c.version));
        MemoryStream in(bytes);
        try {
            ReadSkinFileHeader(in);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const SchemeFormatError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Versions above 2 are accepted and handed back unchanged; only lower ones are refused.
    Bytes newer = Written(SampleSkin());
    StoreU32(newer, 4, 7);
    MemoryStream in(newer);
    EXPECT_EQ(ReadSkinFileHeader(in).version, 7);
}

TEST(SkinFile, EntriesStartAfterTheStatedSchemeLength) {
    // A scheme followed by padding inside its stated length: the entries are read after the padding,
    // not where the scheme reader stopped.
    MemoryStream scheme;
    WriteBorderScheme(scheme, BorderScheme{});
    Bytes padded = scheme.Bytes();
    padded.insert(padded.end(), 7, 0xEE);
    MemoryStream out;
    WriteU32(out, kSkinFileSignature);
    WriteU32(out, 2);
    // The stated length counts the seven padding bytes too. A reader that went on from the end of
    // the scheme itself would take 0xEE bytes for the first class name.
    WriteCountedBytes(out, padded.data(), padded.size());
    WriteCountedString(out, "TBitmap");
    const Bytes bmp = ui::EncodeBmp(kRedButton);
    WriteCountedBytes(out, bmp.data(), bmp.size());
    // An empty entry is an empty class name alone, with no data length after it.
    for (int i = 1; i < 12; ++i) WriteCountedString(out, "");

    MemoryStream in(out.Bytes());
    const SkinFile skin = ReadSkinFile(in);
    EXPECT_EQ(skin.buttons[0].className, "TBitmap");
    EXPECT_EQ(skin.buttons[0].data, bmp);
    EXPECT_FALSE(skin.buttons[0].readFailed);
}

TEST(SkinFile, AnEntryThatCannotBeReadLeavesTheOthersAlone) {
    MemoryStream out;
    WriteCountedString(out, "TBitmap");
    WriteU32(out, 0xFFFFFF00); // a data length far past the stream
    Bytes bytes = out.Bytes();
    MemoryStream in(bytes);
    // The failure is reported through readFailed and not by an exception. The first entry keeps
    // the name that was read before its data failed, while the later ones have neither name nor
    // data.
    const auto entries = ReadSkinButtonEntries(in);
    EXPECT_EQ(entries[0].className, "TBitmap");
    EXPECT_TRUE(entries[0].readFailed);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        EXPECT_TRUE(entries[i].className.empty()) << i;
        EXPECT_TRUE(entries[i].readFailed) << i;
    }
}

TEST(SkinButtons, EntriesFillTheirSlots) {
    // Slot 0 a bitmap, slot 1 an unknown class, slot 2 broken data, slot 3 left empty, slot 4 an icon.
    std::array<SkinButtonEntry, kSkinButtonEntries> entries;
    entries[0] = {"TBitmap", ui::EncodeBmp(kRedButton), false};
    // The bytes are a valid bitmap, so it is the class name alone that keeps this entry from
    // giving a picture.
    entries[1] = {"TPngImage", ui::EncodeBmp(kRedButton), false};
    entries[2] = {"TBitmap", {'B', 'M', 0}, false};
    entries[4] = {"TIcon", ui::EncodeIcon(kRedButton), false};
    entries[5] = {"TBitmap", {}, true};
    ButtonSlots slots;
    // Slots 3 and 1 hold something beforehand to tell two outcomes apart: an empty entry leaves
    // its slot untouched, while a named entry without a usable picture takes over the name and
    // clears the old picture.
    slots[3].name = "UserBMP";
    slots[3].picture = PixelImage(1, 1);
    slots[1].picture = PixelImage(2, 2);
    ApplySkinButtonEntries(entries, slots);

    EXPECT_EQ(slots[0].name, "TBitmap");
    ASSERT_TRUE(slots[0].picture);
    EXPECT_EQ(*slots[0].picture, kRedButton);
    EXPECT_EQ(slots[1].name, "TPngImage");
    EXPECT_FALSE(slots[1].picture);
    EXPECT_EQ(slots[2].name, "TBitmap");
    EXPECT_FALSE(slots[2].picture);
    EXPECT_EQ(slots[3].name, "UserBMP");
    EXPECT_EQ(slots[3].picture, PixelImage(1, 1));
    EXPECT_EQ(slots[4].name, "TIcon");
    EXPECT_EQ(slots[4].picture, kRedButton);
    EXPECT_EQ(slots[5].name, "TBitmap");
    EXPECT_FALSE(slots[5].picture);
    EXPECT_TRUE(slots[6].name.empty());
}

TEST(SkinButtons, ButtonItemsFillTheSlotsTheyName) {
    std::array<std::string, slot::kCount> names;
    std::array<std::unique_ptr<MemoryStream>, slot::kCount> items;
    // An item is a counted class name followed directly by the picture data, without the data
    // length that a skin file entry has.
    auto item = [](const std::string& className, const Bytes& data) {
        MemoryStream out;
        WriteCountedString(out, className);
        out.Write(data.data(), data.size());
        auto stream = std::make_unique<MemoryStream>(out.Bytes());
        stream->Seek(0, SeekOrigin::End); // read from the start whatever the position
        return stream;
    };
    names[0] = "UserBMP";
    items[0] = item("TBitmap", ui::EncodeBmp(kRedButton));
    names[7] = "UserBMP";
    items[7] = item("TJPEGImage", ui::EncodeJpeg(kRedButton));
    names[8] = "UserBMP";
    // The leading bytes state a name length far beyond the single byte that follows, so the class
    // name cannot be read.
    items[8] = std::make_unique<MemoryStream>(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 'T'});
    names[9] = "UserBMP";                                   // no item
    items[10] = item("TBitmap", ui::EncodeBmp(kRedButton)); // no name: not loaded
    ButtonSlots slots;
    // Here the slot's name comes from the names array and not from the class in the item, so slots
    // 8 and 9 are named although they get no picture.
    LoadButtonItems(names, items, slots);
    EXPECT_EQ(slots[0].picture, kRedButton);
    ASSERT_TRUE(slots[7].picture);
    // JPEG is lossy, so the pixels may differ from the source and only the size is compared.
    EXPECT_EQ(slots[7].picture->width, 16);
    EXPECT_EQ(slots[8].name, "UserBMP");
    EXPECT_FALSE(slots[8].picture);
    EXPECT_EQ(slots[9].name, "UserBMP");
    EXPECT_FALSE(slots[9].picture);
    EXPECT_TRUE(slots[10].name.empty());
    EXPECT_FALSE(slots[10].picture);
}

} // namespace
} // namespace vt
