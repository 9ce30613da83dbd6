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
        bool bottomUp;
        Rects rects;
        Rect bounds;
    } cases[] = {
        {"fully transparent", {"....", "....", "...."}, true, {}, {}},
        {"fully solid", {"###", "###"}, true, {{0, 0, 3, 1}, {0, 1, 3, 2}}, {0, 0, 3, 2}},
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
        ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), nullptr, out)) << c.name;
        EXPECT_EQ(out.rects, c.rects) << c.name;
        EXPECT_EQ(out.bounds, c.bounds) << c.name;
    }
}

TEST(RegionFromAlpha, ColourBytesDoNotCount) {
    FrameFixture frame({"...."});
    frame.Set(0, 0, 0x00FFFFFFu); // white but transparent
    frame.Set(2, 0, 0x80000000u);
    RegionRects out;
    ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), nullptr, out));
    EXPECT_EQ(out.rects, (Rects{{2, 0, 3, 1}}));
}

TEST(RegionFromAlpha, ClipLimitsThePixelsAndMovesTheRegionToItsCorner) {
    FrameFixture frame({"#####", "#...#", "#.#.#", "#####"});
    RegionRects out;
    const Rect clip{1, 1, 4, 3};
    ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), &clip, out));
    EXPECT_EQ(out.rects, (Rects{{1, 1, 2, 2}}));
    EXPECT_EQ(out.bounds, (Rect{2, 2, 3, 3}));

    // A clip reaching outside the frame is cut to it; the corner stays where the window starts.
    const Rect wide{-2, -1, 9, 2};
    ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), &wide, out));
    EXPECT_EQ(out.rects, (Rects{{2, 1, 7, 2}, {2, 2, 3, 3}, {6, 2, 7, 3}}));
    EXPECT_EQ(out.bounds, (Rect{0, 0, 5, 2}));

    const Rect outside{10, 10, 20, 20};
    ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), &outside, out));
    EXPECT_TRUE(out.rects.empty());
}

// Random frames of many widths, with long runs and short ones, against a pixel-by-pixel scan.
TEST(RegionFromAlpha, MatchesAPixelByPixelScan) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int width = 1 + round % 37, height = 1 + round % 5;
        std::vector<std::string> rows(static_cast<std::size_t>(height),
                                      std::string(static_cast<std::size_t>(width), '.'));
        const int runLength = 1 + round % 11;
        for (auto& row : rows) {
            char c = random() % 2 ? '#' : '.';
            for (std::size_t x = 0; x < row.size(); ++x) {
                if (random() % static_cast<unsigned>(runLength) == 0)
                    c = c == '#' ? '.' : (random() % 4 ? '#' : '+');
                row[x] = c;
            }
        }
        Rects expected;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width;) {
                if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.') {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < width && rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '.')
                    ++x;
                expected.push_back({start, y, x, y + 1});
            }
        FrameFixture frame(rows);
        RegionRects out;
        ASSERT_TRUE(RegionFromAlpha(AsConst(frame.View()), nullptr, out));
        ASSERT_EQ(out.rects, expected) << "round " << round;
    }
}

TEST(RegionFromAlpha, TooWideFramesGetNoRegion) {
    std::vector<std::uint8_t> bits((kRegionMaxWidth + 1) * 4, 0xFF);
    RegionRects out;
    out.rects = {{1, 1, 2, 2}};
    EXPECT_FALSE(
        RegionFromAlpha({bits.data(), kRegionMaxWidth + 1, 1, (kRegionMaxWidth + 1) * 4}, nullptr, out));
    EXPECT_TRUE(out.rects.empty());
    EXPECT_TRUE(RegionFromAlpha({bits.data(), kRegionMaxWidth, 1, kRegionMaxWidth * 4}, nullptr, out));
    EXPECT_EQ(out.rects, (Rects{{0, 0, kRegionMaxWidth, 1}}));
    // No pixels at all is an empty region, not a missing one.
    EXPECT_TRUE(RegionFromAlpha({nullptr, 0, 0, 0}, nullptr, out));
    EXPECT_TRUE(out.rects.empty());
}

TEST(BuildRegionData, HeaderAndRectangles) {
    std::vector<std::uint8_t> data(500, 0xCC);
    BuildRegionData({{1, 2, 3, 4}, {-1, 5, 6, 7}}, data);
    ASSERT_EQ(data.size(), 32u + 2 * 16);
    auto u32 = [&](std::size_t at) { return LoadU32(data, at); };
    EXPECT_EQ(u32(0), 32u);
    EXPECT_EQ(u32(4), 1u);
    EXPECT_EQ(u32(8), 2u);
    EXPECT_EQ(u32(12), 0u);
    EXPECT_EQ((Rect{static_cast<std::int32_t>(u32(16)), static_cast<std::int32_t>(u32(20)),
                    static_cast<std::int32_t>(u32(24)), static_cast<std::int32_t>(u32(28))}),
              (Rect{-1, 2, 6, 7}));
    EXPECT_EQ(u32(32), 1u);
    EXPECT_EQ(static_cast<std::int32_t>(u32(48)), -1);
    EXPECT_EQ(u32(60), 7u);

    BuildRegionData({}, data);
    ASSERT_EQ(data.size(), 32u);
    EXPECT_EQ(u32(8), 0u);
    EXPECT_EQ(u32(16) | u32(20) | u32(24) | u32(28), 0u);
}

} // namespace
} // namespace vt
