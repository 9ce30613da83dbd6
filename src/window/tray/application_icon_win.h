#pragma once

#include <windows.h>

namespace vt {

// The program's icon: the resource "MAINICON" of the executable, or the system's application icon
// when it has none. Shared: never destroyed.
HICON ApplicationIcon();

} // namespace vt
