#pragma once

#include "standin/player/core/matrix.h"
#include "standin/player/core/shape.h"

namespace standin {

// Whether a point (in the shape's own twips) lies in one of its fills or on one of its lines.
bool ShapeContains(const Shape& shape, double x, double y);

// A rectangle's bounds after a matrix; an empty rectangle (xmin > xmax) stays empty.
vt::swf::TwipsRect TransformRect(const Matrix& m, const vt::swf::TwipsRect& r);
vt::swf::TwipsRect UnionRect(const vt::swf::TwipsRect& a, const vt::swf::TwipsRect& b);
inline vt::swf::TwipsRect EmptyRect() {
    return {0x7FFFFFF, -0x7FFFFFF, 0x7FFFFFF, -0x7FFFFFF};
}
inline bool IsEmpty(const vt::swf::TwipsRect& r) {
    return r.xmin > r.xmax || r.ymin > r.ymax;
}

} // namespace standin
