/*
 * Checks button items, which hold a 32-bit name length, a class name and picture bytes, and the
 * choice of decoder by that name.
 */
#include "base/bytes.h"
#include "ui/picture_encode.h"
#include "window/skin/button_stream.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ButtonStream, RoundTrips) {
    // Empty picture data and an empty name must survive as well.
    const ButtonStreamContent cases[] = {
        {"TBitmap", ui::EncodeBmp(ui::PixelImage(3, 2))},
        {"TIcon", {}},
        {"", {1, 2, 3}},
    };
    for (const ButtonStreamContent& c : cases) {
        MemoryStream item(WriteButtonStream(c));
        EXPECT_EQ(ReadButtonStream(item), c) << c.className;
    }
}

TEST(ButtonStream, ANameLongerThanTheItemFails) {
    Bytes bytes(4, 0);
    // The length claims 40 characters where two follow.
    StoreU32(bytes, 0, 40);
    bytes.insert(bytes.end(), {'T', 'B'});
    MemoryStream item(bytes);
    EXPECT_THROW(ReadButtonStream(item), StreamError);
    MemoryStream empty;
    EXPECT_THROW(ReadButtonStream(empty), StreamError);
}

TEST(ButtonStream, PicturesLoadByTheirClassName) {
    const ui::PixelImage red(4, 4, ui::Argb(0xFF, 0xFF, 0, 0));
    EXPECT_EQ(LoadButtonPicture("TBitmap", ui::EncodeBmp(red)), red);
    EXPECT_EQ(LoadButtonPicture("TIcon", ui::EncodeIcon(red)), red);
    EXPECT_FALSE(LoadButtonPicture("TIcon", ui::EncodeBmp(red)));
    // An unknown class name gives no picture, even though the bytes are a valid bitmap.
    EXPECT_FALSE(LoadButtonPicture("TMetafile", ui::EncodeBmp(red)));
}

} // namespace
} // namespace vt
