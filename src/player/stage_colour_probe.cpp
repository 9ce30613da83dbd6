/*
 * Finds what a wanted colour, or the player's own drawing, comes out as by drawing into a small
 * 32-bit bitmap and reading one pixel back.
 */
#include "player/stage_colour_probe.h"

namespace vt {

namespace {

constexpr int kProbeX = 2;
constexpr int kProbeY = 2;

} // namespace

StageColourProbe::StageColourProbe() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSize;
    info.bmiHeader.biHeight = kSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ui::MemoryDC dc;
    bitmap_.Reset(::CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap_) bits_ = static_cast<std::uint32_t*>(bits);
}

// Reads the bitmap's memory directly, so callers first check Valid() and flush GDI's batched
// drawing. The result is 0x00RRGGBB, whereas a COLORREF keeps red in the lowest byte.
std::uint32_t StageColourProbe::Pixel() const {
    // Rows are stored bottom-up.
    return bits_[(kSize - 1 - kProbeY) * kSize + kProbeX] & 0x00FFFFFFu;
}

std::uint32_t StageColourProbe::NearestColour(COLORREF wanted) {
    // A failure returns 0, the same value as black.
    if (!Valid()) return 0;
    ui::WindowDC screen(nullptr);
    // Without a screen DC, or when the lookup fails, the wanted colour is used unchanged.
    const COLORREF nearest = screen ? ::GetNearestColor(screen.Get(), wanted) : wanted;
    ui::MemoryDC dc;
    ui::SelectionRestorer select(dc.Get(), bitmap_.Get());
    if (!select) return 0;
    ::SetPixelV(dc.Get(), kProbeX, kProbeY, nearest == CLR_INVALID ? wanted : nearest);
    ::GdiFlush();
    return Pixel();
}

std::uint32_t StageColourProbe::PlayerColour(PlayerControl& control, int width, int height) {
    if (!Valid()) return 0;
    ui::MemoryDC dc;
    ui::SelectionRestorer select(dc.Get(), bitmap_.Get());
    if (!select) return 0;
    control.Draw(dc.Get(), RECT{0, 0, width, height});
    ::GdiFlush();
    return Pixel();
}

} // namespace vt
