#pragma once

#include <windows.h>

namespace vt::win32 {

enum class DibRows { BottomUp, TopDown };

// A device-independent bitmap of width x height pixels at bitCount bits per pixel (BI_RGB, no
// colour table) whose pixels the caller reaches through *bits; the caller owns the bitmap (wrap it in
// ui::UniqueBitmap). Null, with *bits null, when a side is not positive, the pixels would need more
// than 2 GB, or the system refuses.
[[nodiscard]] HBITMAP CreateDibSection(HDC dc, int width, int height, WORD bitCount, DibRows rows,
                                       void** bits);

} // namespace vt::win32
