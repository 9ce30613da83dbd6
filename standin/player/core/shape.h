#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace standin {

struct LineStyle {
    double width = 0; // twips
    std::uint32_t argb = 0;
};

// One edge of a shape in twips, with the styles on either side. Style indices point into the
// shape's own fills/lines (across all of its style sets); -1 means none.
struct ShapeEdge {
    double x0 = 0, y0 = 0, cx = 0, cy = 0, x1 = 0, y1 = 0;
    bool curved = false;
    int fill0 = -1, fill1 = -1, line = -1;
};

struct Shape {
    std::vector<std::uint32_t> fills; // ARGB
    std::vector<LineStyle> lines;
    std::vector<ShapeEdge> edges;
};

// Parses a DefineShape (1), DefineShape2 (2) or DefineShape3 (3) body after the character id.
// Fills other than solid are drawn flat (a gradient as its middle colour) or not at all (bitmaps);
// report names what was not drawn as stored. Records cut short end the shape where they stop.
Shape ReadShape(std::span<const std::uint8_t> body, int shapeVersion,
                const std::function<void(const std::string&)>& report);

} // namespace standin
