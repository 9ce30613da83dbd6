/*
 * Checks how a picture is cut into one-row rectangles of the pixels that are kept, and how these
 * are handed over in batches. The tests paint small pictures from a key colour and a solid one,
 * and Batches stores what the callback receives so that rectangles, bounds and batch sizes can be
 * compared.
 */
#include "window/skin/region_runs.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using ui::PixelImage;

constexpr std::uint32_t kKey = 0xFFFF00FF;
constexpr std::uint32_t kSolid = 0xFF102030;

struct Batch {
    std::vector<Rect> rects;
    Rect bounds;
};

std::vector<Batch> Batches(const PixelImage& picture, std::size_t size = kRegionBatchRects) {
    std::vector<Batch> batches;
    ForEachRegionBatch(
        picture, TransparentRangesFor(0x00FF00FF, 0),
        [&](std::span<const Rect> rects, const Rect& bounds) {
            // The span is copied into a vector of its own, so the checks after the walk do not
            // depend on how long the callback's rectangles live.
            batches.push_back({{rects.begin(), rects.end()}, bounds});
        },
        size);
    return batches;
}

TEST(RegionRuns, EachRunOfKeptPixelsIsARowRectangle) {
    // Row 0: key, solid, solid, key, solid; row 1: all key; row 2: solid to the end.
    PixelImage picture(5, 3, kKey);
    picture.At(1, 0) = picture.At(2, 0) = picture.At(4, 0) = kSolid;
    for (int x = 0; x < 5; ++x) picture.At(x, 2) = kSolid;
    const std::vector<Batch> batches = Batches(picture);
    ASSERT_EQ(batches.size(), 1u);
    // Right and bottom edges are exclusive: {1, 0, 3, 1} covers pixels 1 and 2 of row 0.
    EXPECT_EQ(batches[0].rects, (std::vector<Rect>{{1, 0, 3, 1}, {4, 0, 5, 1}, {0, 2, 5, 3}}));
    EXPECT_EQ(batches[0].bounds, (Rect{0, 0, 5, 3}));
}

TEST(RegionRuns, APictureWithNothingKeptGivesNoRectangles) {
    EXPECT_TRUE(Batches(PixelImage(30, 20, kKey)).empty());
    EXPECT_TRUE(Batches(PixelImage()).empty());
}

TEST(RegionRuns, ManyRunsComeInBatchesThatAddUpToTheWhole) {
    // Every other pixel kept: 50 runs a row, 90 rows: 4500 runs.
    PixelImage picture(100, 90, kKey);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 100; x += 2) picture.At(x, y) = kSolid;
    const std::vector<Batch> batches = Batches(picture);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].rects.size(), 2000u);
    EXPECT_EQ(batches[1].rects.size(), 2000u);
    EXPECT_EQ(batches[2].rects.size(), 500u);
    // At 50 runs a row, 2000 rectangles take exactly 40 rows. The right edge is 99 because the
    // last kept pixel is x = 98.
    EXPECT_EQ(batches[0].bounds, (Rect{0, 0, 99, 40}));
    EXPECT_EQ(batches[1].bounds, (Rect{0, 40, 99, 80}));
    EXPECT_EQ(batches[2].bounds, (Rect{0, 80, 99, 90}));

    const std::vector<Batch> whole = Batches(picture, 1u << 20);
    ASSERT_EQ(whole.size(), 1u);
    std::vector<Rect> joined;
    for (const Batch& b : batches) joined.insert(joined.end(), b.rects.begin(), b.rects.end());
    EXPECT_EQ(joined, whole[0].rects);
}

} // namespace
} // namespace vt
