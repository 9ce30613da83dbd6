#pragma once

#include "base/geometry.h"

#include <windows.h>

namespace vt::win32 {

// The portable rectangle and the system's, edge for edge.
inline RECT ToRECT(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}
inline Rect FromRECT(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace vt::win32
