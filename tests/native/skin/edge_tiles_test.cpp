/*
 * Checks how small border pictures are repeated into strips as long as the client needs, and how
 * the strips and corners land on a canvas. BuildEdgeCaches prepares the strips and the mirrored
 * corners for one client size, PlanEdgePaint decides the places, and PaintEdgePlan draws them.
 * Caches and plan must be made for the same client size, since the strip lengths are worked out
 * from it.
 */
#include "tests/native/skin/numbered_picture.h"
#include "window/skin/edge_tiles.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using ui::PixelImage;

using test::Numbered;

// The top pieces share a height of 12 and the bottom pieces one of 6, as the strips have to line
// up with their corners. Each picture gets a different last number.
EdgePictures SamplePictures() {
    EdgePictures p;
    p.background = Numbered(5, 7, 1);
    p.cornerTop = Numbered(10, 12, 2);
    p.cornerBottom = Numbered(8, 6, 3);
    p.edgeTop = Numbered(3, 12, 4);
    p.edgeBottom = Numbered(4, 6, 5);
    p.edgeSide = Numbered(6, 5, 6);
    return p;
}

TEST(MirrorLeftRight, ReversesEachRow) {
    const PixelImage image = Numbered(3, 2, 0);
    const PixelImage mirrored = MirrorLeftRight(image);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(mirrored.At(x, y), image.At(2 - x, y));
}

TEST(PlanDoublingCopies, DoublesUntilTheStripIsFull) {
    struct Case {
        int tile;
        int length;
        std::vector<DoublingCopy> copies;
    };
    // Each entry is source, destination and length. For a tile of 3 in a strip of 10, the tile
    // already fills 0 to 3, the first copy brings it to 6, and the second is cut from 6 to 4 so
    // that it ends at 10. A tile as long as the strip, or an empty one, needs no copies.
    const Case cases[] = {
        {3, 10, {{0, 3, 3}, {0, 6, 4}}},
        {4, 16, {{0, 4, 4}, {0, 8, 8}}},
        {5, 5, {}},
        {7, 3, {}},
        {0, 10, {}},
        {1, 5, {{0, 1, 1}, {0, 2, 2}, {0, 4, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanDoublingCopies(c.tile, c.length), c.copies) << c.tile << "/" << c.length;
    // The filled part doubles with each copy, so 2^20 columns take 20 copies and not a million.
    EXPECT_EQ(PlanDoublingCopies(1, 1 << 20).size(), 20u);
}

TEST(BuildEdgeCaches, RepeatsTheTilesAcrossTheClient) {
    const EdgePictures p = SamplePictures();
    const EdgeCaches c = BuildEdgeCaches(p, {100, 60});

    // Sides: 60 - 12 - 6 = 42 rows of the 5-row side tile; the right side mirrored.
    ASSERT_EQ(c.leftStrip.width, 6);
    // 42 is no multiple of 5, so the last tile is cut after two rows, which checks the shortened
    // final copy.
    ASSERT_EQ(c.leftStrip.height, 42);
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(c.leftStrip.At(x, y), p.edgeSide.At(x, y % 5)) << x << "," << y;
            EXPECT_EQ(c.rightStrip.At(x, y), p.edgeSide.At(5 - x, y % 5)) << x << "," << y;
        }
    // Top: 100 - 2 x 10 columns of the 3-column edge; bottom: 100 - 2 x 8 of the 4-column edge.
    ASSERT_EQ(c.topStrip.width, 80);
    ASSERT_EQ(c.topStrip.height, 12);
    ASSERT_EQ(c.bottomStrip.width, 84);
    for (int x = 0; x < 80; ++x) EXPECT_EQ(c.topStrip.At(x, 11), p.edgeTop.At(x % 3, 11)) << x;
    for (int x = 0; x < 84; ++x) EXPECT_EQ(c.bottomStrip.At(x, 0), p.edgeBottom.At(x % 4, 0)) << x;
    // Background: the whole client width.
    ASSERT_EQ(c.backgroundStrip.width, 100);
    ASSERT_EQ(c.backgroundStrip.height, 7);
    for (int x = 0; x < 100; ++x) EXPECT_EQ(c.backgroundStrip.At(x, 3), p.background.At(x % 5, 3)) << x;
    EXPECT_EQ(c.mirroredTopCorner, MirrorLeftRight(p.cornerTop));
    EXPECT_EQ(c.mirroredBottomCorner, MirrorLeftRight(p.cornerBottom));
}

TEST(BuildEdgeCaches, AClientTooSmallKeepsTheEdgesAsTheyAre) {
    const EdgePictures p = SamplePictures();
    // 20 wide: no room between the 10-pixel top corners; 18 high: no room for the sides.
    const EdgeCaches c = BuildEdgeCaches(p, {20, 18});
    // The room is 20 - 2 x 10 = 0, yet the strip is the plain tile and not empty. The sides behave
    // differently: 18 - 12 - 6 = 0 rows leaves them empty.
    EXPECT_EQ(c.topStrip, p.edgeTop);
    // At the bottom, 20 - 2 x 8 = 4 columns remain, exactly one tile.
    EXPECT_EQ(c.bottomStrip.width, 4);
    EXPECT_TRUE(c.leftStrip.Empty());
    EXPECT_TRUE(c.rightStrip.Empty());
    // 12 wide: no room between the sides for the background.
    EXPECT_TRUE(BuildEdgeCaches(p, {12, 40}).backgroundStrip.Empty());
}

TEST(PaintEdgePlan, PutsTheBorderAroundTheClient) {
    const EdgePictures p = SamplePictures();
    const Size client{100, 60};
    const EdgeCaches c = BuildEdgeCaches(p, client);
    // The fill colour makes pixels that were not painted recognisable.
    PixelImage canvas(client.width, client.height, 0xFF123456);
    PaintEdgePlan(canvas, PlanEdgePaint(EdgePaintInputFor(p, c, client, client.height, false)), p, c);

    EXPECT_EQ(canvas.At(0, 0), p.cornerTop.At(0, 0));
    EXPECT_EQ(canvas.At(99, 0), p.cornerTop.At(0, 0)); // the mirrored corner's outer column
    // The mirrored corner starts at 100 - 10 = 90, so its first column is the source's last, 9.
    EXPECT_EQ(canvas.At(90, 11), p.cornerTop.At(9, 11));
    EXPECT_EQ(canvas.At(10, 5), p.edgeTop.At(0, 5));
    // The strip starts at 10, so x 89 is its column 79, and 79 % 3 = 1.
    EXPECT_EQ(canvas.At(89, 5), p.edgeTop.At(79 % 3, 5));
    EXPECT_EQ(canvas.At(2, 12), p.edgeSide.At(2, 0));
    // The right strip starts at 94, which makes 97 its column 3; mirrored, that is column 5 - 3 =
    // 2. Row 53 lies 41 below the top edge's 12, and 41 % 5 = 1.
    EXPECT_EQ(canvas.At(97, 53), p.edgeSide.At(2, 41 % 5));
    EXPECT_EQ(canvas.At(0, 54), p.cornerBottom.At(0, 0));
    // The bottom corner starts at (92, 54), so this is its column 7, mirrored to 0, in row 5.
    EXPECT_EQ(canvas.At(99, 59), p.cornerBottom.At(0, 5));
    EXPECT_EQ(canvas.At(8, 57), p.edgeBottom.At(0, 3));
    EXPECT_EQ(canvas.At(50, 30), 0xFF123456u); // inside: untouched without the background
}

} // namespace
} // namespace vt
