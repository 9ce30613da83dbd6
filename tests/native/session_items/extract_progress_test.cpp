/*
 * Pins the arithmetic of the extraction progress display: the percentage shown for a file, the
 * window widths and the width of the filled panel.
 */
#include "session/extract_progress.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(ShownFilePercent, SmallItemsShowFullAtOnce) {
    EXPECT_EQ(ShownFilePercent(400000, 0), 100);
    EXPECT_EQ(ShownFilePercent(500000, 13), 100);
    // The limit of 500000 bytes is inclusive, and one byte more shows the real percentage.
    EXPECT_EQ(ShownFilePercent(500001, 13), 13);
    // 600000 bytes advance with each 64 KiB chunk.
    EXPECT_EQ(ShownFilePercent(600000, 11), 11);
}

TEST(ProgressLayout, WidthsFollowTheWiderOfLabelAndBar) {
    // The wider of label and bar plus a margin on both sides: 400 + 2 * 12 = 424.
    EXPECT_EQ(LayoutProgressMessage(300, 400, 12).clientWidth, 424);
    ProgressLayout wide = LayoutProgressMessage(520, 400, 12);
    EXPECT_EQ(wide.clientWidth, 544);
    EXPECT_EQ(wide.barWidth, 520);
    EXPECT_EQ(wide.panelWidth, 520);
}

TEST(FileProgressPanelWidth, RoundedShareOfTheMessageWidth) {
    EXPECT_EQ(FileProgressPanelWidth(0, 400), 0);
    EXPECT_EQ(FileProgressPanelWidth(100, 400), 400);
    EXPECT_EQ(FileProgressPanelWidth(33, 401), 132); // 132.33
    EXPECT_EQ(FileProgressPanelWidth(50, 3), 2);     // 1.5 rounds up
    // Percentages outside 0 to 100 are clamped.
    EXPECT_EQ(FileProgressPanelWidth(150, 400), 400);
    EXPECT_EQ(FileProgressPanelWidth(-5, 400), 0);
}

} // namespace
} // namespace vt
