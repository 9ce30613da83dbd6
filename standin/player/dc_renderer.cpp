/*
 * Paints a frame of the runtime by writing 32-bit pixels directly. RenderIntoDc turns the logical
 * bounds into device pixels, cuts them to the clip box and picks one of two paths: straight into
 * the DIB section selected into the DC, or through a temporary bitmap. Both end in RenderBlock,
 * which hands the runtime a surface covering just the area to paint, with the full bounds shifted
 * to match.
 */
#include "standin/player/dc_renderer.h"

#include "ui/gdi_object.h"
#include "win32/dib_section.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace standin {

namespace {

// Puts the DC into plain device coordinates for the duration and restores it after.
class DeviceCoordinates {
public:
    explicit DeviceCoordinates(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {
        SetMapMode(dc, MM_TEXT);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
    }
    DeviceCoordinates(const DeviceCoordinates&) = delete;
    DeviceCoordinates& operator=(const DeviceCoordinates&) = delete;
    ~DeviceCoordinates() {
        if (saved_) RestoreDC(dc_, saved_);
    }

private:
    HDC dc_;
    int saved_;
};

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet collapse to zero size: 0..10 and 20..30 give left 20 and right
    // 10, and right is raised to 20.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Renders into a block of 32-bit pixels that shows the device area `area`; bounds are in device
// coordinates and are moved into the block's own.
void RenderBlock(const Runtime& runtime, std::uint32_t* pixels, int stride, const RECT& area,
                 const RECT& bounds, RenderOptions options) {
    Surface surface{pixels, area.right - area.left, area.bottom - area.top, stride};
    // The bounds can start outside the block: with bounds.left 5 and area.left 20 they begin at
    // -15, so a clipped frame keeps its position and size.
    options.bounds = {bounds.left - area.left, bounds.top - area.top, bounds.right - area.left,
                      bounds.bottom - area.top};
    runtime.Render(surface, options);
}

bool RenderIntoDib(const Runtime& runtime, const DIBSECTION& dib, const RECT& clip, const RECT& bounds,
                   const RenderOptions& options) {
    const int width = dib.dsBm.bmWidth;
    const int height = std::abs(dib.dsBmih.biHeight);
    const int stride = dib.dsBm.bmWidthBytes / 4;
    const RECT area = Intersect(clip, RECT{0, 0, width, height});
    if (Empty(area)) return true;
    // GDI batches its drawing, so that must finish before the bits are touched directly.
    GdiFlush();
    auto* bits = static_cast<std::uint32_t*>(dib.dsBm.bmBits);
    // Top-down rows are painted where they are; bottom-up ones too, walking the rows backwards.
    std::uint32_t* topRow = dib.dsBmih.biHeight < 0
                                ? bits + static_cast<std::ptrdiff_t>(area.top) * stride
                                : bits + static_cast<std::ptrdiff_t>(height - 1 - area.top) * stride;
    // With height 100 and area.top 10, a bottom-up bitmap starts at memory row 89, and each next
    // row lies one stride lower.
    const int rowStep = dib.dsBmih.biHeight < 0 ? stride : -stride;
    RenderBlock(runtime, topRow + area.left, rowStep, area, bounds, options);
    return true;
}

bool RenderThroughBitmap(const Runtime& runtime, HDC dc, const RECT& area, const RECT& bounds,
                         const RenderOptions& options) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    void* bits = nullptr;
    const vt::ui::UniqueBitmap bitmap(
        vt::win32::CreateDibSection(dc, width, height, 32, vt::win32::DibRows::TopDown, &bits));
    if (!bitmap) return false;
    const vt::ui::MemoryDC memory(dc);
    if (!memory) return false;
    // Declared after the bitmap and the memory DC, so it is destroyed before them.
    const vt::ui::SelectionRestorer selection(memory.Get(), bitmap.Get());
    if (!selection) return false;
    BitBlt(memory.Get(), 0, 0, width, height, dc, area.left, area.top, SRCCOPY);
    GdiFlush();
    RenderBlock(runtime, static_cast<std::uint32_t*>(bits), width, area, bounds, options);
    return BitBlt(dc, area.left, area.top, width, height, memory.Get(), 0, 0, SRCCOPY) != 0;
}

} // namespace

bool RenderIntoDc(const Runtime& runtime, HDC dc, const RECT& bounds, RenderOptions options) {
    if (!dc) return false;
    POINT corners[2] = {{bounds.left, bounds.top}, {bounds.right, bounds.bottom}};
    // This needs the caller's mapping, so it comes before DeviceCoordinates replaces it.
    if (!LPtoDP(dc, corners, 2)) return false;
    // A mapping whose y axis points up swaps top and bottom, hence the sorting.
    RECT device = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                   std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    if (Empty(device)) return true;

    DeviceCoordinates coordinates(dc);
    RECT clip = {};
    // GetClipBox answers in logical units, which match device pixels only now.
    const int clipKind = GetClipBox(dc, &clip);
    if (clipKind == NULLREGION) return true;
    if (clipKind == ERROR) clip = device;
    const RECT area = Intersect(device, clip);
    if (Empty(area)) return true;

    DIBSECTION dib = {};
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_BITMAP);
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the smaller size of a BITMAP.
    if (selected && GetObjectW(selected, sizeof dib, &dib) == sizeof dib && dib.dsBm.bmBitsPixel == 32 &&
        dib.dsBm.bmBits)
        return RenderIntoDib(runtime, dib, area, device, options);
    return RenderThroughBitmap(runtime, dc, area, device, options);
}

} // namespace standin
