/*
 * Checks how the numbered font records of the engine settings become FontSpec values, and how
 * framework colour numbers become plain RGB. Each record is filled by field name and read back by
 * its number and a pixel density, so the tests also fix which field wins when two of them describe
 * the height.
 */
#include "window/setup/setup_fonts.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(SetupFonts, ReadFromTheirRecordWithTheSizeDecidingTheHeight) {
    EngineSettings settings;
    settings.SetByName("SetupFonts[3].Name", "Tahoma");
    settings.SetByName("SetupFonts[3].Height", -20);
    settings.SetByName("SetupFonts[3].Size", 12);
    // The style is a set of bits: 1 is bold, 2 italic, 4 underline and 8 strike-out, so 1 | 4 must
    // give bold and underline.
    settings.SetByName("SetupFonts[3].Style", 1 | 4);
    settings.SetByName("SetupFonts[3].Pitch", 2);
    settings.SetByName("SetupFonts[3].Color", 0x000000FF);
    settings.SetByName("SetupFonts[9].Height", -13);
    settings.SetByName("SetupFonts[9].Style", 2 | 8);
    settings.SetByName("SetupFonts[9].Pitch", 1);

    FontSpec tahoma;
    tahoma.name = "Tahoma";
    tahoma.height = -16; // 12 points at 96 pixels per inch
    tahoma.bold = true;
    tahoma.underline = true;
    tahoma.pitch = FontSpec::Pitch::Fixed;
    tahoma.colour = 0xFF;
    EXPECT_EQ(SetupFontSpec(settings, 3, 96), tahoma);
    // The size gives 12 x 120 / 72 = 20 pixels here, the same number as the stored height; the
    // case at 96 tells the two apart.
    EXPECT_EQ(SetupFontSpec(settings, 3, 120).height, -20);

    FontSpec about;
    about.height = -13; // no size: the stored height
    about.italic = true;
    about.strikeOut = true;
    about.pitch = FontSpec::Pitch::Variable;
    EXPECT_EQ(SetupFontSpec(settings, 9, 96), about);
    // An empty record: the system's face at its own size.
    EXPECT_EQ(SetupFontSpec(settings, 0, 96), FontSpec{});
    // Pitch 1 is variable and 2 is fixed; a number outside the known ones falls back to the
    // default.
    settings.SetByName("SetupFonts[0].Pitch", 9);
    EXPECT_EQ(SetupFontSpec(settings, 0, 96).pitch, FontSpec::Pitch::Default);
}

TEST(SetupFonts, FrameworkColoursNameTheSystemsColoursOrThemselves) {
    // Marks its results with 0xAB in the top byte. Index 15 comes back as 0xAB00000F and must end
    // as 0x00000F, so that byte has to be dropped.
    const auto system = [](int index) { return 0xAB000000u | static_cast<std::uint32_t>(index); };
    const struct {
        std::uint32_t framework, rgb;
    } cases[] = {
        {0x00123456, 0x123456},
        {0x8000000F, 0x00000F},
        {0x80000005, 0x000005},
        {0x1F00FF00, 0x00FF00},
    };
    for (const auto& c : cases) EXPECT_EQ(ColourOf(c.framework, system), c.rgb) << std::hex << c.framework;
}

} // namespace
} // namespace vt
