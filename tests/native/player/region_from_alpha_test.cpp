/*
 * Draws small frames as rows of text, has RegionFromAlpha turn them into rectangles over the
 * pixels with non-zero alpha, and compares the result with hand-written rectangles or with a plain
 * scan of the same rows. Rectangles are half-open and count from the top row, whichever way the
 * frame is stored. With a clip, the rectangles are measured from the clip's corner while the
 * bounds stay in frame coordinates. The last test takes such rectangles and checks the bytes
 * BuildRegionData lays out for them.
 */
#include "base/bytes.h"
#include "frame_fixture.h"
#include "player/render/region_from_alpha.h"

#include <gtest/gtest.h>
#include <random>

namespace vt {
namespace {

using Rects = std::vector<Rect>;

TEST(RegionFromAlpha, RowsOfSolidRuns) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        // Only the storage order changes with this flag. The expected rectangles count from the
        // first text row in both cases, so the top-down case still has its first '#' at {0, 0, 1,
        // 1}.
        bool bottomUp;
        Rects rects;
        // The smallest rectangle around the solid pixels, all zeros when there are none. The
        // bounds can cover transparent rows: {0, 0, 3, 6} spans the blank fifth row of the
        // repeated-rows case.
        Rect bounds;
    } cases[] = {
        {"fully transparent", {"....", "....", "...."}, true, {}, {}},
        {"fully solid", {"###", "###"}, true, {{0, 0, 3, 2}}, {0, 0, 3, 2}},
        {"repeated rows share rectangles",
         {"#.#", "#.#", "###", "#.#", "...", "#.#"},
         true,
         {{0, 0, 1, 2}, {2, 0, 3, 2}, {0, 2, 3, 3}, {0, 3, 1, 4}, {2, 3, 3, 4}, {0, 5, 1, 6}, {2, 5, 3, 6}},
         {0, 0, 3, 6}},
        {"runs split and reach the right edge",
         {"##..#", ".###.", "....#"},
         true,
         {{0, 0, 2, 1}, {4, 0, 5, 1}, {1, 1, 4, 2}, {4, 2, 5, 3}},
         {0, 0, 5, 3}},
        {"alpha 1 is solid", {".+.", "..."}, true, {{1, 0, 2, 1}}, {1, 0, 2, 1}},
        {"top-down storage", {"#..", "..#"}, false, {{0, 0, 1, 1}, {2, 1, 3, 2}}, {0, 0, 3, 2}},
        {"single pixel in the middle", {"...", ".#.", "..."}, true, {{1, 1, 2, 2}}, {1, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        FrameFixture frame(c.rows, c.bottomUp);
        RegionRects out;
        out.rects = {{9, 9, 9, 9}}; // left over from an earlier frame
        // A null clip means the whole frame. The result is true even for the transparent frame,
        // whose region is merely empty.
        ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), nullptr, out)) << c.name;
        EXPECT_EQ(out.rects, c.rects) << c.name;
        EXPECT_EQ(out.bounds, c.bounds) << c.name;
    }
}

TEST(RegionFromAlpha, ColourBytesDoNotCount) {
    FrameFixture frame({"...."});
    frame.Set(0, 0, 0x00FFFFFFu); // white but transparent
    // Black at half alpha. The top byte alone decides, so this pixel is solid while the white one
    // at x 0 is not.
    frame.Set(2, 0, 0x80000000u);
    RegionRects out;
    ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), nullptr, out));
    EXPECT_EQ(out.rects, (Rects{{2, 0, 3, 1}}));
}

TEST(RegionFromAlpha, ClipLimitsThePixelsAndMovesTheRegionToItsCorner) {
    FrameFixture frame({"#####", "#...#", "#.#.#", "#####"});
    RegionRects out;
    // Covers columns 1 to 3 and rows 1 to 2, where the only solid pixel is (2, 2). Less the corner
    // (1, 1) it becomes the rectangle {1, 1, 2, 2}, while the bounds keep the frame position {2,
    // 2, 3, 3}.
    const Rect clip{1, 1, 4, 3};
    ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), &clip, out));
    EXPECT_EQ(out.rects, (Rects{{1, 1, 2, 2}}));
    EXPECT_EQ(out.bounds, (Rect{2, 2, 3, 3}));

    // A clip reaching outside the frame is cut to it; the corner stays where the window starts.
    const Rect wide{-2, -1, 9, 2};
    // The cut window is {0, 0, 5, 2}. Subtracting the corner (-2, -1) moves pixels right by 2 and
    // down by 1, so the full first row becomes {2, 1, 7, 2}.
    ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), &wide, out));
    EXPECT_EQ(out.rects, (Rects{{2, 1, 7, 2}, {2, 2, 3, 3}, {6, 2, 7, 3}}));
    EXPECT_EQ(out.bounds, (Rect{0, 0, 5, 2}));

    // A clip that misses the frame succeeds with an empty region, and the rectangles of the
    // previous call are gone.
    const Rect outside{10, 10, 20, 20};
    ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), &outside, out));
    EXPECT_TRUE(out.rects.empty());
}

// Random frames of many widths, with long runs and short ones and rows that repeat, some seen
// through a clip: the rectangles cover exactly the pixels a pixel-by-pixel scan finds solid, and come
// as the system keeps a region: bands sorted by top, each band's rectangles sorted by left without
// touching, and no band continuing the one above with the same columns.
TEST(RegionFromAlpha, CoversWhatAPixelByPixelScanFindsInBands) {
    // The fixed seed gives the same frames on each run, so the round number in a failure message
    // is enough to find the frame again.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        // 37 and 9 share no factor, so the first 333 rounds already pair each width from 1 to 37
        // with each height from 1 to 9.
        const int width = 1 + round % 37, height = 1 + round % 9;
        std::vector<std::string> rows(static_cast<std::size_t>(height),
                                      std::string(static_cast<std::size_t>(width), '.'));
        // The average run: 1 makes a change at each pixel, 11 at about one pixel in eleven.
        const int runLength = 1 + round % 11;
        for (std::size_t y = 0; y < rows.size(); ++y) {
            // About a third of the rows after the first copy the one above, which gives the
            // merging of equal rows something to do.
            if (y > 0 && random() % 3 == 0) {
                rows[y] = rows[y - 1];
                continue;
            }
            char c = random() % 2 ? '#' : '.';
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                // A '#' changes to '.', the other two to '#' or, one time in four, to '+'. A '+'
                // therefore never goes straight to '.', and solid runs mix full alpha with alpha
                // 1.
                if (random() % static_cast<unsigned>(runLength) == 0)
                    c = c == '#' ? '.' : (random() % 4 ? '#' : '+');
                rows[y][x] = c;
            }
        }
        const bool clipped = round % 4 == 3;
        // Left runs from -1 to 2 and right from width - 2 to width + 1, so the clip may stick out
        // of the frame, cut into it or, in very small frames, be empty or inverted. Braces
        // evaluate from left to right, which keeps the order of the random draws fixed.
        const Rect clip{static_cast<std::int32_t>(random() % 4) - 1,
                        static_cast<std::int32_t>(random() % 3) - 1,
                        width - static_cast<std::int32_t>(random() % 4) + 1,
                        height - static_cast<std::int32_t>(random() % 3) + 1};
        const Rect work = clipped ? IntersectRect(clip, {0, 0, width, height}) : Rect{0, 0, width, height};
        // Taken from the clip before it is cut, so it can be negative. Using work's corner would
        // shift the rectangles whenever the clip starts outside the frame.
        const Point corner = clipped ? Point{clip.left, clip.top} : Point{0, 0};

        FrameFixture frame(rows);
        RegionRects out;
        ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), clipped ? &clip : nullptr, out));
        std::vector<std::string> covered(rows.size(), std::string(rows[0].size(), '.'));
        for (const Rect& r : out.rects)
            for (std::int32_t y = r.top; y < r.bottom; ++y)
                for (std::int32_t x = r.left; x < r.right; ++x) {
                    const std::int32_t fx = x + corner.x, fy = y + corner.y;
                    // Must come before the indexing below: a wrong rectangle would otherwise read
                    // outside covered. ASSERT leaves the test at once.
                    ASSERT_TRUE(fx >= work.left && fx < work.right && fy >= work.top && fy < work.bottom)
                        << "round " << round;
                    char& pixel = covered[static_cast<std::size_t>(fy)][static_cast<std::size_t>(fx)];
                    // Each pixel is painted once at most, so overlapping rectangles fail here even
                    // if their union is right.
                    ASSERT_EQ(pixel, '.') << "round " << round << ": covered twice";
                    pixel = '#';
                }
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x) {
                // The expected answer comes straight from the text rows, with '+' as solid as '#'.
                const bool inside = x >= work.left && x < work.right && y >= work.top && y < work.bottom;
                const bool solid =
                    inside && rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '.';
                ASSERT_EQ(covered[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#', solid)
                    << "round " << round << " at " << x << "," << y;
            }

        for (std::size_t i = 1; i < out.rects.size(); ++i) {
            const Rect& a = out.rects[i - 1];
            const Rect& b = out.rects[i];
            if (a.top == b.top) {
                ASSERT_EQ(a.bottom, b.bottom) << "round " << round;
                // Strictly less, because two runs that touch should have been one: {0, 0, 2, 1}
                // followed by {2, 0, 3, 1} fails.
                ASSERT_LT(a.right, b.left) << "round " << round;
            } else {
                // Equality is allowed, for a band directly below another; a larger top means blank
                // rows between them.
                ASSERT_GE(b.top, a.bottom) << "round " << round;
            }
        }
        // Bands by their top; a band right under another must differ in its columns.
        std::vector<std::vector<Rect>> bands;
        for (const Rect& r : out.rects) {
            if (bands.empty() || bands.back().front().top != r.top) bands.emplace_back();
            bands.back().push_back(r);
        }
        auto columns = [](const std::vector<Rect>& band) {
            std::vector<std::pair<std::int32_t, std::int32_t>> c;
            for (const Rect& r : band) c.push_back({r.left, r.right});
            return c;
        };
        for (std::size_t i = 1; i < bands.size(); ++i) {
            // Equal columns are fine across a gap. With rows "#.#", "...", "#.#" the two bands
            // stay apart, since joining them would cover the blank row.
            if (bands[i].front().top == bands[i - 1].front().bottom) {
                ASSERT_NE(columns(bands[i]), columns(bands[i - 1])) << "round " << round;
            }
        }
    }
}

TEST(RegionFromAlpha, TooWideFramesGetNoRegion) {
    // One row, one pixel wider than the limit, at four bytes a pixel. Filling with 0xFF makes each
    // alpha 255.
    std::vector<std::uint8_t> bits((kRegionMaxWidth + 1) * 4, 0xFF);
    RegionRects out;
    // A refused frame must also clear the old rectangles, so a caller can't go on using them.
    out.rects = {{1, 1, 2, 2}};
    EXPECT_FALSE(
        RegionFromAlpha({bits.data(), kRegionMaxWidth + 1, 1, (kRegionMaxWidth + 1) * 4}, nullptr, out));
    EXPECT_TRUE(out.rects.empty());
    // The limit itself is still accepted; the same buffer serves, with its last pixel unused.
    EXPECT_TRUE(RegionFromAlpha({bits.data(), kRegionMaxWidth, 1, kRegionMaxWidth * 4}, nullptr, out));
    EXPECT_EQ(out.rects, (Rects{{0, 0, kRegionMaxWidth, 1}}));
    // No pixels at all is an empty region, not a missing one.
    EXPECT_TRUE(RegionFromAlpha({nullptr, 0, 0, 0}, nullptr, out));
    EXPECT_TRUE(out.rects.empty());
}

TEST(BuildRegionData, HeaderAndRectangles) {
    // Starts too long and filled with 0xCC, so a size that isn't cut or a header field left
    // unwritten shows up.
    std::vector<std::uint8_t> data(500, 0xCC);
    BuildRegionData({{1, 2, 3, 4}, {-1, 5, 6, 7}}, data);
    ASSERT_EQ(data.size(), 32u + 2 * 16);
    auto u32 = [&](std::size_t at) { return LoadU32(data, at); };
    EXPECT_EQ(u32(0), 32u);
    EXPECT_EQ(u32(4), 1u);
    EXPECT_EQ(u32(8), 2u);
    EXPECT_EQ(u32(12), 0u);
    // The bounds are worked out from the rectangles: the least left and top of the two are -1 and
    // 2, the greatest right and bottom 6 and 7.
    EXPECT_EQ((Rect{static_cast<std::int32_t>(u32(16)), static_cast<std::int32_t>(u32(20)),
                    static_cast<std::int32_t>(u32(24)), static_cast<std::int32_t>(u32(28))}),
              (Rect{-1, 2, 6, 7}));
    // Rectangles follow the 32-byte header at 16 bytes each. The second starts at 48, and its
    // bottom is at 48 + 12 = 60.
    EXPECT_EQ(u32(32), 1u);
    EXPECT_EQ(static_cast<std::int32_t>(u32(48)), -1);
    EXPECT_EQ(u32(60), 7u);

    // The 96 bytes of the first call shrink to the bare header, with count and bounds zero.
    BuildRegionData({}, data);
    ASSERT_EQ(data.size(), 32u);
    EXPECT_EQ(u32(8), 0u);
    // The OR of the four sides is zero only if each of them is.
    EXPECT_EQ(u32(16) | u32(20) | u32(24) | u32(28), 0u);
}

} // namespace
} // namespace vt
