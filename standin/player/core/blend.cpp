/*
 * Puts one 32-bit pixel onto another under a blend mode, and converts modes between stored
 * numbers, names and the enum. BlendPixel unpacks both pixels to floats from 0 to 1, works out the
 * resulting alpha, sends each colour channel through Channel and packs the result into bytes.
 * Colours stay premultiplied throughout, so the formulas weigh each side by the other's alpha and
 * need no division. The name table follows the order of the enum, and the lookups by number and
 * name depend on that.
 */
#include "standin/player/core/blend.h"

#include "standin/player/core/text_util.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace standin {
namespace {

// Entry i names mode i + 1, since the enum starts at 1: "multiply" is entry 2 and mode 3. A mode
// added to one list must go in the same place in the other.
constexpr std::array<const char*, 14> kNames = {"normal", "layer",      "multiply", "screen",   "lighten",
                                                "darken", "difference", "add",      "subtract", "invert",
                                                "alpha",  "erase",      "overlay",  "hardlight"};

struct Pixel {
    float a, r, g, b;
};

Pixel Unpack(std::uint32_t p) {
    return {static_cast<float>(p >> 24) / 255.0f, static_cast<float>((p >> 16) & 0xFF) / 255.0f,
            static_cast<float>((p >> 8) & 0xFF) / 255.0f, static_cast<float>(p & 0xFF) / 255.0f};
}

std::uint32_t Pack(const Pixel& p) {
    auto byte = [](float v) {
        // Rounds to nearest, so 0.5 becomes 127.5 and then 128; the clamp keeps an out-of-range
        // channel from spilling into its neighbours.
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    const std::uint32_t a = byte(p.a);
    // Premultiplied colour never exceeds its alpha.
    auto colour = [&](float v) { return std::min(byte(v), a); };
    return a << 24 | colour(p.r) << 16 | colour(p.g) << 8 | colour(p.b);
}

// One channel of the separable modes: premultiplied source s (alpha sa) onto d (alpha da).
float Channel(BlendMode mode, float s, float sa, float d, float da) {
    const float outside = s * (1 - da) + d * (1 - sa); // where only one of them is
    switch (mode) {
    case BlendMode::Multiply:
        return s * d + outside;
    case BlendMode::Screen:
        return s + d - s * d;
    case BlendMode::Lighten:
        return std::max(s * da, d * sa) + outside;
    case BlendMode::Darken:
        return std::min(s * da, d * sa) + outside;
    case BlendMode::Difference:
        // With both opaque, 0.8 on 0.3 gives 1.1 - 0.6 = 0.5.
        return s + d - 2 * std::min(s * da, d * sa);
    case BlendMode::Add:
        return std::min(1.0f, s + d);
    case BlendMode::Subtract:
        return std::max(0.0f, d - s);
    case BlendMode::Invert:
        return d * (1 - sa) + sa * (1 - d); // what lies below counts as opaque
    case BlendMode::Overlay:
        // The destination picks the branch: opaque 0.5 on 0.25 gives 0.25, and on 0.75 gives 1 - 2
        // * 0.25 * 0.5 = 0.75. Hardlight differs only in testing the source.
        return (2 * d <= da ? 2 * s * d : sa * da - 2 * (da - d) * (sa - s)) + outside;
    case BlendMode::Hardlight:
        return (2 * s <= sa ? 2 * s * d : sa * da - 2 * (da - d) * (sa - s)) + outside;
    default:
        return s + d * (1 - sa);
    }
}

} // namespace

BlendMode BlendModeOf(int value) {
    return value >= 1 && value <= static_cast<int>(kNames.size()) ? static_cast<BlendMode>(value)
                                                                  : BlendMode::Normal;
}

bool BlendModeNamed(std::string_view name, BlendMode& mode) {
    // When no name matches, mode keeps what the caller put there.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (EqualsNoCase(name, kNames[i])) {
            mode = static_cast<BlendMode>(i + 1);
            return true;
        }
    }
    return false;
}

const char* BlendModeName(BlendMode mode) {
    const auto i = static_cast<std::size_t>(mode);
    return i >= 1 && i <= kNames.size() ? kNames[i - 1] : kNames[0];
}

std::uint32_t BlendPixel(std::uint32_t dst, std::uint32_t src, BlendMode mode, bool onLayer) {
    const Pixel s = Unpack(src);
    Pixel d = Unpack(dst);
    if (!onLayer) {
        d.a = 1;
        // Alpha and erase act on the alpha of a layer; the surface has none to change.
        if (mode == BlendMode::Alpha || mode == BlendMode::Erase) return dst;
    }
    Pixel out;
    switch (mode) {
    case BlendMode::Alpha:
        out = {d.a * s.a, d.r * s.a, d.g * s.a, d.b * s.a};
        break;
    case BlendMode::Erase:
        out = {d.a * (1 - s.a), d.r * (1 - s.a), d.g * (1 - s.a), d.b * (1 - s.a)};
        break;
    default: {
        // Except for add, the alpha comes to sa + da - sa * da: 0.5 on 0.5 gives 0.75, where add
        // gives 1.
        const float alpha = mode == BlendMode::Add ? std::min(1.0f, s.a + d.a)
                            : mode == BlendMode::Subtract || mode == BlendMode::Invert
                                ? d.a + s.a * (1 - d.a)
                                : s.a + d.a * (1 - s.a);
        out = {alpha, Channel(mode, s.r, s.a, d.r, d.a), Channel(mode, s.g, s.a, d.g, d.a),
               Channel(mode, s.b, s.a, d.b, d.a)};
    }
    }
    if (!onLayer) out.a = 1;
    return Pack(out);
}

} // namespace standin
