#pragma once

#include "standin/player/core/matrix.h"
#include "swf/records.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace standin {

struct GradientStop {
    std::uint8_t ratio = 0;
    std::uint32_t argb = 0;
    bool operator==(const GradientStop&) const = default;
};

struct FillStyle {
    enum class Type : std::uint8_t { Solid, Linear, Radial, Focal, Bitmap } type = Type::Solid;
    std::uint32_t argb = 0; // Solid
    // Gradients: from shape twips to the gradient square (-16384..16384); bitmaps: from shape twips to
    // bitmap pixels, as stored (the renderer inverts it).
    Matrix matrix;
    std::vector<GradientStop> stops;
    std::uint8_t spread = 0; // 0 pad, 1 reflect, 2 repeat
    bool linearRgb = false;
    double focal = 0; // -1..1
    std::uint16_t bitmap = 0;
    bool repeat = true, smooth = true;
};

struct LineStyle {
    double width = 0; // twips
    std::uint32_t argb = 0;
    bool noHScale = false, noVScale = false;
    std::optional<FillStyle> fill; // LINESTYLE2 with a fill
};

// One edge of a shape in twips, with the styles on either side. Style indices point into the
// shape's own fills/lines (across all of its style sets); -1 means none.
struct ShapeEdge {
    double x0 = 0, y0 = 0, cx = 0, cy = 0, x1 = 0, y1 = 0;
    bool curved = false;
    int fill0 = -1, fill1 = -1, line = -1;
};

struct Shape {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    std::vector<ShapeEdge> edges;
    vt::swf::TwipsRect bounds;
};

using Report = std::function<void(const std::string&)>;

// Limits on what one shape may hold.
inline constexpr std::size_t kMaxShapeEdges = 1u << 16;

// Parses a DefineShape (1), DefineShape2 (2), DefineShape3 (3) or DefineShape4 (4) body after the
// character id. Records cut short end the shape where they stop; report names what was not read.
Shape ReadShape(std::span<const std::uint8_t> body, int shapeVersion, const Report& report);

// A font glyph: shape records only, with fill 1 as the glyph's one fill.
Shape ReadGlyph(std::span<const std::uint8_t> records, const Report& report);

// DefineMorphShape (1) or DefineMorphShape2 (2) after the character id: the start and end shapes
// with matching styles and edges (straight edges of one paired with curves of the other become curves).
bool ReadMorphShape(std::span<const std::uint8_t> body, int morphVersion, Shape& start, Shape& end,
                    const Report& report);

// The shape between start (ratio 0) and end (ratio 65535).
Shape InterpolateMorph(const Shape& start, const Shape& end, double ratio);

} // namespace standin
