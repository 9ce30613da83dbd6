/*
 * Copies the desktop across all monitors into a top-down 32-bit memory bitmap with GDI, checking
 * each step before the next one uses its result, and has RgbFromBgrx repack the bytes.
 */
#include "tools/screenshot/screen_capture.h"

#include "ui/gdi_object.h"
#include "win32/dib_section.h"

#include <span>
#include <stdexcept>
#include <windows.h>

namespace vt::screenshot {

png::RgbImage CaptureVirtualScreen() {
    // The origin is negative when a monitor sits left of or above the primary one, so it serves as
    // the source offset while the bitmap starts at 0,0.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (width <= 0 || height <= 0) throw std::runtime_error("the virtual screen has no size");

    ui::WindowDC screen(nullptr);
    if (!screen) throw std::runtime_error("GetDC of the screen failed");
    ui::MemoryDC memory(screen.Get());
    if (!memory) throw std::runtime_error("CreateCompatibleDC failed");

    // 32 bits, rows top-down: the bytes come out as the encoder reads them.
    void* bits = nullptr;
    ui::UniqueBitmap bitmap(
        win32::CreateDibSection(screen.Get(), width, height, 32, win32::DibRows::TopDown, &bits));
    if (!bitmap) throw std::runtime_error("CreateDIBSection failed");
    {
        ui::SelectionRestorer selected(memory.Get(), bitmap.Get());
        if (!selected) throw std::runtime_error("SelectObject failed");
        // CAPTUREBLT takes layered windows along.
        if (!BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), left, top, SRCCOPY | CAPTUREBLT))
            throw std::runtime_error("BitBlt from the screen failed");
        // GDI may batch drawing calls, so the copy has to be finished before the bits are read
        // directly.
        GdiFlush();
    }
    // Rows of 32-bit pixels need no padding: 1920 pixels give 7680 bytes.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    return png::RgbFromBgrx(
        std::span(static_cast<const std::uint8_t*>(bits), stride * static_cast<std::size_t>(height)),
        static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), stride);
}

} // namespace vt::screenshot
