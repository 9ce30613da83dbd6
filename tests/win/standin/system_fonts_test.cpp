// The control's system fonts: what they measure and the coverage they give for a line of text.
#include "standin/player/system_fonts.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using standin::FontChoice;
using standin::SystemFonts;
using standin::TextCoverage;

FontChoice Font(const char* name, double pixels, bool bold = false, bool italic = false) {
    return {name, pixels, bold, italic};
}

// How many pixels of the coverage are mostly inked.
int Inked(const TextCoverage& c) {
    // The limit leaves out the faint pixels of smoothed edges.
    return static_cast<int>(
        std::count_if(c.alpha.begin(), c.alpha.end(), [](std::uint8_t a) { return a > 128; }));
}

TEST(SystemFonts, LongerTextIsWiderAndBiggerTextTaller) {
    const auto& fonts = SystemFonts();
    EXPECT_EQ(fonts.Width(Font("Arial", 16), u""), 0);
    EXPECT_GT(fonts.Width(Font("Arial", 16), u"ab"), 0);
    EXPECT_GT(fonts.Width(Font("Arial", 16), u"abcd"), fonts.Width(Font("Arial", 16), u"ab"));
    EXPECT_GT(fonts.Width(Font("Arial", 32), u"abcd"), fonts.Width(Font("Arial", 16), u"abcd"));
    // Bold need not be wider, only never narrower, so equal widths pass.
    EXPECT_GE(fonts.Width(Font("Arial", 16, true), u"abcd"), fonts.Width(Font("Arial", 16), u"abcd"));
    const auto small = fonts.Metrics(Font("Arial", 16)), big = fonts.Metrics(Font("Arial", 32));
    EXPECT_GT(small.ascent, small.descent);
    EXPECT_GT(small.descent, 0);
    EXPECT_GT(big.ascent + big.descent, small.ascent + small.descent);
}

TEST(SystemFonts, GenericNamesAreTheUsualFaces) {
    const auto& fonts = SystemFonts();
    const std::u16string text = u"The quick brown fox";
    // The two names are taken to mean the same face when they measure the same line equally at the
    // same size. The comparison needs no fixed widths, which would depend on the installed fonts.
    for (const auto& [generic, face] : {std::pair{"_sans", "Arial"}, std::pair{"_serif", "Times New Roman"},
                                        std::pair{"_typewriter", "Courier New"}})
        EXPECT_EQ(fonts.Width(Font(generic, 20), text), fonts.Width(Font(face, 20), text)) << generic;
}

TEST(SystemFonts, LinesAreInkedAboveTheirBaseline) {
    TextCoverage c;
    // A limit of 1000 is far beyond two capitals at 24 pixels, so it cuts nothing here.
    ASSERT_TRUE(SystemFonts().Draw(Font("Arial", 24), u"HH", 1000, c));
    // One byte per pixel, rows without padding. The index y * width + x below relies on it, so a
    // mismatch ends the test before anything is read.
    ASSERT_EQ(c.alpha.size(), static_cast<std::size_t>(c.width * c.height));
    // The picture may have some room beside the text, but must not be narrower than the measured
    // width.
    EXPECT_GE(c.width, SystemFonts().Width(Font("Arial", 24), u"HH"));
    EXPECT_GT(c.baseline, 0);
    EXPECT_LT(c.baseline, c.height);
    EXPECT_GT(Inked(c), 0);
    // Capitals have nothing below the baseline.
    for (int y = c.baseline + 1; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(c.alpha[static_cast<std::size_t>(y * c.width + x)], 0) << x << "," << y;
}

TEST(SystemFonts, DrawsNoWiderThanAsked) {
    TextCoverage c;
    ASSERT_TRUE(SystemFonts().Draw(Font("Arial", 24), u"a long line of text", 30, c));
    // The line is longer than the limit, so the picture is exactly as wide as the limit and its
    // buffer shrinks with it: 30 bytes a row.
    EXPECT_EQ(c.width, 30);
    EXPECT_EQ(c.alpha.size(), static_cast<std::size_t>(30 * c.height));
}

TEST(SystemFonts, NothingToDraw) {
    TextCoverage c;
    // Empty text and a zero width both give false, the answer for nothing drawn, while the spaces
    // below count as drawn text.
    EXPECT_FALSE(SystemFonts().Draw(Font("Arial", 24), u"", 100, c));
    EXPECT_FALSE(SystemFonts().Draw(Font("Arial", 24), u"abc", 0, c));
    // Spaces draw, but ink nothing.
    ASSERT_TRUE(SystemFonts().Draw(Font("Arial", 24), u"   ", 100, c));
    EXPECT_EQ(Inked(c), 0);
}

} // namespace
