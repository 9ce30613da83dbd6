#pragma once

#include "config/engine_settings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vt {

// A font as the settings describe one of the setup dialog's texts.
struct FontSpec {
    enum class Pitch { Default, Variable, Fixed };

    std::string name;        // single-byte face name; empty: the system's dialog face
    std::int32_t height = 0; // the system's convention: below 0 the character height in pixels; 0 default
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Pitch pitch = Pitch::Default;
    std::uint32_t colour = 0; // a framework colour (see ColourOf)
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Font index of SetupFonts (0..9). A size in points, when given, decides the height at the screen's
// pixels per inch; otherwise the stored height does. Style bits: 1 bold, 2 italic, 4 underline,
// 8 struck out. Pitch: 0 default, 1 variable, 2 fixed (anything else default).
FontSpec SetupFontSpec(const EngineSettings& settings, std::size_t index, std::int32_t pixelsPerInch);

// A framework colour as a 0x00BBGGRR value: 0x80000000 + index names one of the system's colours,
// which systemColour gives; any other value is the colour itself (its top byte dropped).
std::uint32_t ColourOf(std::uint32_t frameworkColour,
                       const std::function<std::uint32_t(int index)>& systemColour);

} // namespace vt
