/*
 * Feeds LoadSkin in-memory streams and checks what reaches the border object and the button slots:
 * a bare border scheme under .bsc, a whole skin under .bsk, skins with a damaged header, and
 * extensions it ignores. The inputs are made with the writers of the same formats, so a test
 * changes only the bytes or entries it is about. Each form is declared before the edge that takes
 * its address and so outlives it.
 */
#include "tests/win/skin/skin_test_support.h"
#include "ui/picture_encode.h"
#include "window/skin/skin_file.h"
#include "window/skin/skin_loader.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using ui::PixelImage;

std::vector<std::uint8_t> SkinBytes(const SkinFile& skin) {
    MemoryStream out;
    WriteSkinFile(out, skin);
    return out.Bytes();
}

TEST(LoadSkin, ABorderSchemeGoesToTheBorder) {
    test::TestForm form;
    TRVMFormEdge edge(&form);
    ButtonSlots slots;
    MemoryStream scheme;
    WriteBorderScheme(scheme, test::SchemeOf(test::SamplePictures()));
    scheme.Seek(0, SeekOrigin::Begin);
    LoadSkin(edge, slots, scheme, ".bsc");
    EXPECT_TRUE(edge.Attached());
    EXPECT_TRUE(slots[0].name.empty());
}

TEST(LoadSkin, ASkinFillsTheBorderAndTheButtonSlots) {
    test::TestForm form;
    TRVMFormEdge edge(&form);
    ButtonSlots slots;
    // A name set beforehand shows whether an empty entry in the skin leaves its slot as it was.
    slots[3].name = "UserBMP";
    SkinFile skin;
    skin.scheme = test::SchemeOf(test::SamplePictures());
    const PixelImage close(18, 18, ui::Argb(0xFF, 0xC0, 0, 0));
    skin.buttons[6] = {"TBitmap", ui::EncodeBmp(close), false};
    // Good bitmap bytes under an unknown class name: the name is still taken over, but no picture
    // comes of them.
    skin.buttons[7] = {"TUnknown", ui::EncodeBmp(close), false};
    skin.buttons[11] = {"TIcon", ui::EncodeIcon(close), false};
    MemoryStream in(SkinBytes(skin));
    LoadSkin(edge, slots, in, ".bsk");
    EXPECT_TRUE(edge.Attached());
    EXPECT_EQ(slots[6].name, "TBitmap");
    EXPECT_EQ(slots[6].picture, close);
    EXPECT_EQ(slots[7].name, "TUnknown");
    EXPECT_FALSE(slots[7].picture);
    EXPECT_EQ(slots[11].picture, close);
    EXPECT_EQ(slots[3].name, "UserBMP"); // its entry was empty
}

TEST(LoadSkin, RefusesABadSkinBeforeChangingAnything) {
    struct Case {
        std::size_t at;
        std::uint32_t value;
        const char* message;
    };
    const Case cases[] = {{0, 0x12345678, "Invalid signature"}, {4, 1, "Invalid file version"}};
    for (const Case& c : cases) {
        test::TestForm form;
        TRVMFormEdge edge(&form);
        ButtonSlots slots;
        SkinFile skin;
        skin.scheme = test::SchemeOf(test::SamplePictures());
        skin.buttons[0] = {"TBitmap", ui::EncodeBmp(PixelImage(4, 4)), false};
        std::vector<std::uint8_t> bytes = SkinBytes(skin);
        // Writes the value low byte first: 0x12345678 at offset 0 becomes 78 56 34 12.
        for (int i = 0; i < 4; ++i)
            bytes[c.at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.value >> (8 * i));
        MemoryStream in(bytes);
        try {
            LoadSkin(edge, slots, in, ".bsk");
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const SchemeFormatError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The skin held both a border and a picture for slot 0, so either one showing up here
        // would mean a half-loaded skin.
        EXPECT_FALSE(edge.Attached());
        EXPECT_TRUE(slots[0].name.empty());
    }
}

TEST(LoadSkin, AnyOtherExtensionDoesNothing) {
    test::TestForm form;
    TRVMFormEdge edge(&form);
    ButtonSlots slots;
    MemoryStream scheme;
    WriteBorderScheme(scheme, test::SchemeOf(test::SamplePictures()));
    // Writing leaves the position at the end; from the start, any byte read below would move it.
    scheme.Seek(0, SeekOrigin::Begin);
    LoadSkin(edge, slots, scheme, ".png");
    // Upper case counts as another extension, because the comparison heeds case.
    LoadSkin(edge, slots, scheme, ".BSC");
    EXPECT_FALSE(edge.Attached());
    EXPECT_EQ(scheme.Position(), 0);
}

} // namespace
} // namespace vt
