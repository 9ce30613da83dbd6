#pragma once

#include "base/geometry.h"

#include <ostream>

namespace vt {

// Readable failures for the geometry types (found by GoogleTest through argument-dependent lookup).
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}

} // namespace vt
