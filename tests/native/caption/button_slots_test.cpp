/*
 * Checks how caption button slots choose between their own picture and a built-in one, and that
 * the built-in pictures are all distinct.
 */
#include "window/caption/button_slots.h"

#include <gtest/gtest.h>
#include <set>

namespace vt {
namespace {

// Slots 0 to 7 map to the image of the same number. Slots 8 to 11 have no picture of their own and
// map to the even images: slot 10 gives (10 - 8) * 2 = 4.
TEST(BuiltInImageFor, HoverSlotsUseTheNormalPictures) {
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0}, {1, 1}, {5, 5},  {7, 7},
                                                         {8, 0}, {9, 2}, {10, 4}, {11, 6}};
    for (const auto& [slotNumber, image] : cases) EXPECT_EQ(BuiltInImageFor(slotNumber), image) << slotNumber;
}

TEST(ButtonSlots, ServeTheirOwnPictureOrTheBuiltInOne) {
    const ButtonsImageList builtIn;
    ButtonSlots slots;
    const ui::PixelImage own(20, 10, 0xFF00FF00);
    slots[slot::kCloseNormal].name = "TBitmap";
    slots[slot::kCloseNormal].picture = own;
    // A slot with a name but no picture serves an empty image; only slots without a name fall back
    // to the built-in one.
    slots[slot::kCloseHover].name = "TBitmap"; // its picture failed to load
    EXPECT_EQ(slots.Serve(slot::kCloseNormal, builtIn), own);
    EXPECT_TRUE(slots.Serve(slot::kCloseHover, builtIn).Empty());
    EXPECT_EQ(slots.Serve(slot::kMinHover, builtIn), builtIn.Image(0));
    EXPECT_EQ(slots.Serve(slot::kRestorePressed, builtIn), builtIn.Image(5));
    EXPECT_TRUE(slots.Serve(12, builtIn).Empty());
}

TEST(ButtonsImageList, HoldsEightDifferentButtonPictures) {
    const ButtonsImageList list;
    std::set<std::vector<std::uint32_t>> seen;
    for (std::size_t n = 0; n < ButtonsImageList::kCount; ++n) {
        const ui::PixelImage& image = list.Image(n);
        EXPECT_EQ(image.width, 16) << n;
        EXPECT_EQ(image.height, 14) << n;
        EXPECT_TRUE(image.Opaque()) << n;
        // The set drops duplicates, so its size equals the count only when no two pictures share
        // the same pixels.
        seen.insert(image.pixels);
    }
    EXPECT_EQ(seen.size(), ButtonsImageList::kCount);
    EXPECT_TRUE(list.Image(8).Empty());
}

} // namespace
} // namespace vt
