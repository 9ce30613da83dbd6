/*
 * Turns stored font records and framework colours into plain values without asking the system
 * itself: the caller passes in the pixels per inch and the colour lookup.
 */
#include "window/setup/setup_fonts.h"

namespace vt {
namespace {

constexpr std::uint32_t kSystemColourFlag = 0x80000000u;

std::int32_t PointsToPixels(std::int32_t points, std::int32_t pixelsPerInch) {
    // Multiplied in 64 bits so that the product cannot overflow. 8 points at 96 pixels per inch
    // give 768; with half the divisor added, 804 / 72 is 11.
    const std::int64_t scaled = static_cast<std::int64_t>(points) * pixelsPerInch;
    // Rounded as the system's MulDiv rounds.
    const std::int64_t rounded = scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72;
    return static_cast<std::int32_t>(rounded);
}

} // namespace

FontSpec SetupFontSpec(const EngineSettings& settings, std::size_t index, std::int32_t pixelsPerInch) {
    const auto font = settings.SetupFonts(index);
    FontSpec spec;
    spec.name = font.Name();
    // The sign is turned because a height below 0 means character height: 8 points at 96 become
    // -11.
    spec.height = font.Size() != 0 ? -PointsToPixels(font.Size(), pixelsPerInch) : font.Height();
    const std::uint8_t style = font.Style();
    spec.bold = (style & 1) != 0;
    spec.italic = (style & 2) != 0;
    spec.underline = (style & 4) != 0;
    spec.strikeOut = (style & 8) != 0;
    spec.pitch = font.Pitch() == 1   ? FontSpec::Pitch::Variable
                 : font.Pitch() == 2 ? FontSpec::Pitch::Fixed
                                     : FontSpec::Pitch::Default;
    spec.colour = font.Color();
    return spec;
}

std::uint32_t ColourOf(std::uint32_t frameworkColour,
                       const std::function<std::uint32_t(int index)>& systemColour) {
    // The whole top byte must match: 0x8000000F looks up index 15, while 0x01123456 is the colour
    // 0x123456.
    if ((frameworkColour & 0xFF000000u) == kSystemColourFlag)
        return systemColour ? systemColour(static_cast<int>(frameworkColour & 0xFFu)) & 0x00FFFFFFu : 0;
    return frameworkColour & 0x00FFFFFFu;
}

} // namespace vt
