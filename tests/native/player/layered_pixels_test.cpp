#include "frame_fixture.h"
#include "player/render/layered_pixels.h"
#include "player/render/text_alpha.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(LayeredPixels, UntouchedBackgroundBecomesTransparentAndPaintedPixelsStay) {
    for (bool bottomUp : {true, false}) {
        FrameFixture frame({"....", "....", "...."}, bottomUp);
        // The copy of the screen under the window.
        for (std::int32_t y = 0; y < 3; ++y)
            for (std::int32_t x = 0; x < 4; ++x)
                frame.Set(x, y, 0x00112233u + static_cast<std::uint32_t>(y * 4 + x));
        std::vector<std::uint8_t> background;
        const Rect area{1, 0, 4, 2};
        MarkCapturedBackground(frame.View(), area, background);
        ASSERT_EQ(background.size(), 3u * 4 * 4);
        EXPECT_EQ(frame.Get(1, 0), 0xFE112234u);
        EXPECT_EQ(frame.Get(0, 0), 0x00112233u) << "outside the area";
        EXPECT_EQ(frame.Get(3, 2), 0x0011223Eu) << "outside the area";

        // The player paints two pixels, one of them opaque in the colour the screen had there.
        frame.Set(2, 0, 0xFF000000u);
        frame.Set(3, 1, 0xFF11223Au);
        ClearUnchangedBackground(frame.View(), area, background);
        EXPECT_EQ(frame.Get(1, 0), 0u);
        EXPECT_EQ(frame.Get(2, 0), 0xFF000000u);
        EXPECT_EQ(frame.Get(1, 1), 0u);
        EXPECT_EQ(frame.Get(3, 1), 0xFF11223Au);
        EXPECT_EQ(frame.Get(0, 1), 0x00112237u) << "outside the area";
    }
}

TEST(LayeredPixels, BackgroundBufferIsKeptAndAreaIsClipped) {
    FrameFixture frame({"##", "##"});
    std::vector<std::uint8_t> background;
    background.reserve(64);
    const auto* memory = background.data();
    MarkCapturedBackground(frame.View(), {-5, -5, 50, 50}, background);
    EXPECT_EQ(background.data(), memory) << "reserved memory is reused";
    EXPECT_EQ(frame.Get(1, 1), 0xFE102030u);
    ClearUnchangedBackground(frame.View(), {-5, -5, 50, 50}, background);
    EXPECT_EQ(frame.Get(0, 0), 0u);
    EXPECT_EQ(frame.Get(1, 1), 0u);

    // A copy of another size holds nothing, so nothing is cleared.
    frame.Set(0, 0, 5);
    ClearUnchangedBackground(frame.View(), {0, 0, 2, 2}, std::vector<std::uint8_t>(3, 0));
    EXPECT_EQ(frame.Get(0, 0), 5u);

    // An area wholly outside the frame leaves every pixel as it was.
    MarkCapturedBackground(frame.View(), {5, 5, 9, 9}, background);
    ClearUnchangedBackground(frame.View(), {-9, 0, -1, 2}, background);
    EXPECT_EQ(frame.Get(0, 0), 5u);
}

// Every width and area edge, so the two-pixel steps meet odd ends: only the area's untouched
// pixels clear, the alpha of the rest of the area reads 0xFE, pixels outside stay.
TEST(LayeredPixels, AreasOfEveryWidth) {
    for (std::int32_t width = 1; width <= 9; ++width)
        for (std::int32_t left = 0; left < width; ++left)
            for (std::int32_t right = left + 1; right <= width; ++right) {
                FrameFixture frame({std::string(static_cast<std::size_t>(width), '.')});
                for (std::int32_t x = 0; x < width; ++x)
                    frame.Set(x, 0, 0x00A0B000u + static_cast<std::uint32_t>(x));
                std::vector<std::uint8_t> background;
                MarkCapturedBackground(frame.View(), {left, 0, right, 1}, background);
                for (std::int32_t x = 0; x < width; ++x)
                    ASSERT_EQ(frame.Get(x, 0) >> 24, x >= left && x < right ? 0xFEu : 0u)
                        << width << left << right;
                frame.Set(right - 1, 0, 0xFF000001u);
                ClearUnchangedBackground(frame.View(), {left, 0, right, 1}, background);
                for (std::int32_t x = 0; x < width; ++x) {
                    const std::uint32_t want = x == right - 1 ? 0xFF000001u
                                               : x >= left && x < right
                                                   ? 0u
                                                   : 0x00A0B000u + static_cast<std::uint32_t>(x);
                    ASSERT_EQ(frame.Get(x, 0), want) << width << " " << left << " " << right << " " << x;
                }
            }
}

TEST(TextAlpha, TextPixelsGetFullAlphaOthersStay) {
    FrameFixture target({"....", "...."});
    target.Set(0, 0, 0x12345678u);
    target.Set(3, 1, 0x00ABCDEFu);
    FrameFixture scratch({"....", "...."}, /*bottomUp=*/false);
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 4; ++x) scratch.Set(x, y, 0xFFFFFFFFu);
    scratch.Set(1, 0, 0x00000000u); // black text
    scratch.Set(3, 1, 0xFF102030u); // text with alpha left as it was
    scratch.Set(2, 1, 0x00FFFFFFu); // white text
    CopyTextPixels(AsConst(scratch.View()), target.View());
    EXPECT_EQ(target.Get(0, 0), 0x12345678u);
    EXPECT_EQ(target.Get(1, 0), 0xFF000000u);
    EXPECT_EQ(target.Get(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(target.Get(3, 1), 0xFF102030u);
    EXPECT_EQ(target.Get(2, 0), 0u);

    // A smaller scratch covers only its own part.
    FrameFixture small({"#"});
    CopyTextPixels(AsConst(small.View()), target.View());
    EXPECT_EQ(target.Get(0, 0), 0xFF102030u);
    EXPECT_EQ(target.Get(1, 1), 0u);
}

TEST(TextAlpha, ScratchHeightAndStoredRows) {
    EXPECT_EQ(ScratchBitmapHeight(-300, 1), 300);
    EXPECT_EQ(ScratchBitmapHeight(300, -1), -300);
    EXPECT_EQ(ScratchBitmapHeight(-300, -1), -300);
    EXPECT_EQ(ScratchBitmapHeight(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(DibStoredRow(0, 10, 1), 9);
    EXPECT_EQ(DibStoredRow(9, 10, 1), 0);
    EXPECT_EQ(DibStoredRow(3, 10, -1), 3);
    EXPECT_EQ(DibStoredRow(10, 10, 1), -1);
    EXPECT_EQ(DibStoredRow(-1, 10, -1), -1);
}

} // namespace
} // namespace vt
