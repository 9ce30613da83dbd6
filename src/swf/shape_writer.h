#pragma once

#include "swf/records.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vt::swf {

struct TwipsPoint {
    std::int32_t x = 0, y = 0;
};

// Builds a DefineShape, DefineShape2 or DefineShape3 tag body: solid fills, line styles, and
// straight and curved edges in twips. Style indices are 1-based within the current style set;
// 0 means "no fill" / "no line". NewStyles() starts another set (DefineShape2 and 3 only).
class ShapeWriter {
public:
    int AddSolidFill(Rgba colour);
    // A gradient: matrix maps the gradient square (-16384..16384 on each axis) to shape twips.
    struct GradientStop {
        std::uint8_t ratio = 0;
        Rgba colour;
    };
    int AddLinearGradient(const Matrix& matrix, const std::vector<GradientStop>& stops);
    int AddRadialGradient(const Matrix& matrix, const std::vector<GradientStop>& stops);
    // A bitmap fill: matrix maps bitmap pixels to shape twips (20 to a pixel for the picture's own size).
    int AddBitmapFill(std::uint16_t bitmap, const Matrix& matrix, bool repeat = true, bool smooth = false);
    int AddLineStyle(std::uint16_t widthTwips, Rgba colour);
    ShapeWriter& NewStyles();

    ShapeWriter& MoveTo(std::int32_t x, std::int32_t y);
    ShapeWriter& SetFill0(int index);
    ShapeWriter& SetFill1(int index);
    ShapeWriter& SetLine(int index);
    ShapeWriter& LineTo(std::int32_t x, std::int32_t y);
    ShapeWriter& CurveTo(std::int32_t controlX, std::int32_t controlY, std::int32_t anchorX,
                         std::int32_t anchorY);

    // A closed outline filled with fill (drawn clockwise on screen with fill on fill style 1; pass
    // useFill0 to have it counter-clockwise on fill style 0).
    ShapeWriter& Polygon(const std::vector<TwipsPoint>& points, int fill, bool useFill0 = false);
    ShapeWriter& Rectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, int fill,
                           bool useFill0 = false);

    // The tag body: id, bounds, styles and shape records. shapeVersion is 1, 2 or 3 (colours with
    // alpha in 3 only).
    std::vector<std::uint8_t> Body(std::uint16_t id, int shapeVersion) const;
    // A DefineMorphShape body from this shape (ratio 0) to end (ratio 65535): the same edges in the
    // same order, solid fills and lines, one style set.
    std::vector<std::uint8_t> MorphBody(std::uint16_t id, const ShapeWriter& end) const;

private:
    struct Style {
        bool line = false;
        std::uint16_t width = 0;
        Rgba colour;
        std::uint8_t type = 0x00; // the FILLSTYLE type
        Matrix matrix;
        std::vector<GradientStop> stops;
        std::uint16_t bitmap = 0;
    };
    struct StyleSet {
        std::vector<Style> fills;
        std::vector<Style> lines;
    };
    struct Record {
        enum class Kind { Change, Line, Curve } kind = Kind::Change;
        bool newStyles = false;
        std::optional<TwipsPoint> moveTo;
        std::optional<int> fill0, fill1, line;
        std::int32_t dx = 0, dy = 0, ax = 0, ay = 0; // Line: dx,dy; Curve: control dx,dy then anchor ax,ay
    };
    Record& PendingChange();
    void WriteBounds(std::vector<std::uint8_t>& out) const;
    void WriteStyles(std::vector<std::uint8_t>& out, const StyleSet& set, int shapeVersion, int& fillBits,
                     int& lineBits) const;
    void WriteRecords(std::vector<std::uint8_t>& out, int fillBits, int lineBits, int shapeVersion) const;

    std::vector<StyleSet> sets_{1};
    std::vector<Record> records_;
    TwipsPoint pen_;
    std::int32_t minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    bool anyPoint_ = false;
    void Extend(std::int32_t x, std::int32_t y);
};

} // namespace vt::swf
