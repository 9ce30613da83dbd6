#pragma once

#include "win32/unique_handle.h"

#include <cstdint>
#include <windows.h>

namespace vt::ui {

// Owns one GDI object (bitmap, brush, pen, font, region, palette) and deletes it once. It must not
// be selected into a device context when it goes; a SelectionRestorer declared after it sees to that.
template <class T> struct GdiObjectTraits {
    using Handle = T;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};
template <class T> using GdiObject = win32::UniqueResource<GdiObjectTraits<T>>;

using UniqueBitmap = GdiObject<HBITMAP>;
using UniqueBrush = GdiObject<HBRUSH>;
using UniquePen = GdiObject<HPEN>;
using UniqueFont = GdiObject<HFONT>;
using UniqueRegion = GdiObject<HRGN>;

// A colour value as it shows now: values with the top byte 0x80 name a system colour by their low
// byte; the others are plain 0x00BBGGRR colours (their top byte dropped).
inline COLORREF ColorToRgb(std::uint32_t color) {
    return (color & 0xFF000000) == 0x80000000 ? ::GetSysColor(static_cast<int>(color & 0xFF))
                                              : color & 0x00FFFFFF;
}

// Selects an object into a device context and puts the previous one back when it goes.
class SelectionRestorer {
public:
    SelectionRestorer(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    SelectionRestorer(const SelectionRestorer&) = delete;
    SelectionRestorer& operator=(const SelectionRestorer&) = delete;
    ~SelectionRestorer() {
        if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
    }

    // False when the selection failed.
    explicit operator bool() const { return previous_ && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A window's (or the screen's, for a null window) device context from GetDC, released when it goes.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (dc_) ::ReleaseDC(window_, dc_);
    }

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// A memory device context compatible with another (or with the screen), deleted when it goes.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatibleWith = nullptr) : dc_(::CreateCompatibleDC(compatibleWith)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() {
        if (dc_) ::DeleteDC(dc_);
    }

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HDC dc_;
};

} // namespace vt::ui
