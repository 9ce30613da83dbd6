#pragma once

// The engine settings that place and dress the caption controls of a skinned window.

#include "base/geometry.h"
#include "config/engine_settings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vt {

struct CaptionButtonSettings {
    bool visible = false;
    Point place;              // at the skin's design size
    std::uint8_t anchors = 0; // caption_rules.h anchor bits
    // The colour left out of the button's pictures (a Windows colour value), when it has one.
    std::optional<std::uint32_t> transparentColor;
};

struct CaptionSettings {
    CaptionButtonSettings minimize;
    CaptionButtonSettings maximize;
    CaptionButtonSettings close;
    int iconSize = 0; // in units of 16 pixels; 0 shows no icon
    Point iconPlace;
    bool showLabel = false;
    Point labelPlace;
    std::uint8_t labelAnchors = 0;
    std::string fontName; // single-byte text, as the record holds it
    int fontHeight = 0;
    std::uint8_t fontCharset = 0;
    std::uint32_t fontColor = 0; // a colour value, system colours included
    std::uint8_t fontStyle = 0;  // bit 0 bold, 1 italic, 2 underline, 3 struck out
    Size design;
};

CaptionSettings CaptionSettingsFrom(const EngineSettings& settings);

} // namespace vt
