#pragma once

#include <cstdint>
#include <string_view>

namespace standin {

// How an object's picture is put onto what lies below it (PlaceObject3 and MovieClip.blendMode).
enum class BlendMode : std::uint8_t {
    Normal = 1,
    Layer,
    Multiply,
    Screen,
    Lighten,
    Darken,
    Difference,
    Add,
    Subtract,
    Invert,
    Alpha,
    Erase,
    Overlay,
    Hardlight,
};

// The mode a stored value (0 and unknown values are normal) or a name ("multiply", ...) stands for.
BlendMode BlendModeOf(int value);
bool BlendModeNamed(std::string_view name, BlendMode& mode);
const char* BlendModeName(BlendMode mode);

// A premultiplied source pixel (0xAARRGGBB) put onto a destination pixel. On a layer the destination
// is premultiplied and may be transparent; on the surface it counts as opaque and so is the result.
std::uint32_t BlendPixel(std::uint32_t dst, std::uint32_t src, BlendMode mode, bool onLayer);

} // namespace standin
