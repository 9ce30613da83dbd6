#pragma once

#include <cstdint>
#include <windows.h>

namespace vt {

// Redirects the player module's drawing calls so that what it paints into 32-bit bitmaps keeps its
// alpha: the screen-depth query always, the text, line, fill and bitmap calls only when the player is
// not painted opaque. Scans the module's image word by word for at most ten uses. Returns whether the
// screen-depth query was redirected (GdiIntercepted).
bool InstallDrawingInterception(bool opaquePlayer);

// 1 after the player last created a bottom-up DIB section, -1 after a top-down one; 1 at start.
std::int32_t DibOrientation();

int WINAPI ReplacementGetDeviceCaps(HDC dc, int index) noexcept;
int WINAPI ReplacementSetBkMode(HDC dc, int mode) noexcept;
COLORREF WINAPI ReplacementSetTextColor(HDC dc, COLORREF colour) noexcept;
BOOL WINAPI ReplacementExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                                   UINT count, const INT* dx) noexcept;
BOOL WINAPI ReplacementExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                                   UINT count, const INT* dx) noexcept;
HBITMAP WINAPI ReplacementCreateCompatibleBitmap(HDC dc, int width, int height) noexcept;
int WINAPI ReplacementFillRect(HDC dc, const RECT* rect, HBRUSH brush) noexcept;
BOOL WINAPI ReplacementRectangle(HDC dc, int left, int top, int right, int bottom) noexcept;
BOOL WINAPI ReplacementLineTo(HDC dc, int x, int y) noexcept;
HBITMAP WINAPI ReplacementCreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                           HANDLE section, DWORD offset) noexcept;

} // namespace vt
