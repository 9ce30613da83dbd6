/*
 * Fills an EngineSettings record field by field and checks that CaptionSettingsFrom gathers the
 * flat, named values into the grouped members of CaptionSettings.
 */
#include "window/caption/caption_settings.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(CaptionSettingsFrom, ReadsTheCaptionFieldsOfTheRecord) {
    EngineSettings s;
    s.SetByName("ShowMinButton", 1);
    s.SetByName("MinButtonLeft", 240);
    s.SetByName("MinButtonTop", 3);
    s.SetByName("MinButtonAnchors", 6);
    s.SetByName("ShowCloseButton", 1);
    s.SetByName("CloseButtonLeft", 280);
    // The flag and the colour are separate fields in the record but one member in the result:
    // close gets 0x00FF00FF, while minimize, whose flag is never set, must test false.
    s.SetByName("CloseButtonTransparent", 1);
    s.SetByName("CloseButtonTransparentColor", 0x00FF00FF);
    // Only a position is given for this button, which shows that a place is read even while the
    // button is not visible.
    s.SetByName("MaxButtonLeft", 260);
    s.SetByName("IconSize", 2);
    s.SetByName("IconLeft", 4);
    s.SetByName("IconTop", 5);
    s.SetByName("ShowCaptionLabel", 1);
    s.SetByName("CaptionLeft", 40);
    s.SetByName("CaptionTop", 6);
    s.SetByName("CaptionAnchors", 3);
    s.SetByName("CaptionFontName", "Tahoma");
    s.SetByName("CaptionFontHeight", -13);
    s.SetByName("CaptionFontCharset", 238);
    // The top bit is set, so the value must come through as unsigned; the comparison with
    // 0x80000009u would fail if it were clipped to the signed range.
    s.SetByName("CaptionFontColor", 0x80000009);
    s.SetByName("CaptionFontStyle", 5);
    s.SetByName("DesignWidth", 300);
    s.SetByName("DesignHeight", 200);

    const CaptionSettings c = CaptionSettingsFrom(s);
    EXPECT_TRUE(c.minimize.visible);
    EXPECT_EQ(c.minimize.place, (Point{240, 3}));
    EXPECT_EQ(c.minimize.anchors, 6);
    EXPECT_FALSE(c.minimize.transparentColor);
    EXPECT_FALSE(c.maximize.visible);
    EXPECT_EQ(c.maximize.place.x, 260);
    EXPECT_EQ(c.close.transparentColor, 0x00FF00FFu);
    EXPECT_EQ(c.iconSize, 2);
    EXPECT_EQ(c.iconPlace, (Point{4, 5}));
    EXPECT_TRUE(c.showLabel);
    EXPECT_EQ(c.labelPlace, (Point{40, 6}));
    EXPECT_EQ(c.labelAnchors, 3);
    EXPECT_EQ(c.fontName, "Tahoma");
    EXPECT_EQ(c.fontHeight, -13);
    EXPECT_EQ(c.fontCharset, 238);
    EXPECT_EQ(c.fontColor, 0x80000009u);
    EXPECT_EQ(c.fontStyle, 5);
    EXPECT_EQ(c.design, (Size{300, 200}));
}

} // namespace
} // namespace vt
