/*
 * Gathers the caption's values from the engine settings into one CaptionSettings, which
 * CaptionControls::Place then applies. The values pass through as stored, apart from switches
 * turned into bools and a transparent colour kept only when its flag is set; scaling the icon,
 * decoding font styles and anchoring are left to the users of the result.
 */
#include "window/caption/caption_settings.h"

namespace vt {
namespace {

CaptionButtonSettings Button(std::uint8_t show, std::int32_t left, std::int32_t top, std::uint8_t anchors,
                             std::uint8_t transparent, std::uint32_t color) {
    CaptionButtonSettings button;
    // Any value other than 0 shows the button.
    button.visible = show != 0;
    button.place = {left, top};
    button.anchors = anchors;
    // Without the flag the optional stays empty. A colour of 0 could not mark that, since 0 is
    // itself a colour value (black).
    if (transparent) button.transparentColor = color;
    return button;
}

} // namespace

CaptionSettings CaptionSettingsFrom(const EngineSettings& s) {
    CaptionSettings c;
    c.minimize = Button(s.ShowMinButton(), s.MinButtonLeft(), s.MinButtonTop(), s.MinButtonAnchors(),
                        s.MinButtonTransparent(), s.MinButtonTransparentColor());
    c.maximize = Button(s.ShowMaxButton(), s.MaxButtonLeft(), s.MaxButtonTop(), s.MaxButtonAnchors(),
                        s.MaxButtonTransparent(), s.MaxButtonTransparentColor());
    c.close = Button(s.ShowCloseButton(), s.CloseButtonLeft(), s.CloseButtonTop(), s.CloseButtonAnchors(),
                     s.CloseButtonTransparent(), s.CloseButtonTransparentColor());
    c.iconSize = s.IconSize();
    c.iconPlace = {s.IconLeft(), s.IconTop()};
    c.showLabel = s.ShowCaptionLabel() != 0;
    c.labelPlace = {s.CaptionLeft(), s.CaptionTop()};
    c.labelAnchors = s.CaptionAnchors();
    c.fontName = s.CaptionFontName();
    c.fontHeight = s.CaptionFontHeight();
    c.fontCharset = s.CaptionFontCharset();
    c.fontColor = s.CaptionFontColor();
    c.fontStyle = s.CaptionFontStyle();
    // Every place above is measured at this size. If either extent is 0 or less, ReplaceOnAxis
    // leaves positions on that axis unchanged.
    c.design = {s.DesignWidth(), s.DesignHeight()};
    return c;
}

} // namespace vt
