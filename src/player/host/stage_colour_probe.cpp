/*
 * Learns colours by painting into a small bitmap and reading one pixel back. Both probes select
 * the bitmap into a fresh memory DC, paint, flush GDI's pending calls and then let Pixel() read
 * the bitmap's memory directly.
 */
#include "player/host/stage_colour_probe.h"

#include "win32/dib_section.h"

namespace vt {

namespace {

constexpr int kProbeX = 2;
constexpr int kProbeY = 2;

} // namespace

StageColourProbe::StageColourProbe() {
    void* bits = nullptr;
    ui::MemoryDC dc;
    bitmap_.Reset(win32::CreateDibSection(dc.Get(), kSize, kSize, 32, win32::DibRows::BottomUp, &bits));
    if (bitmap_) bits_ = static_cast<std::uint32_t*>(bits);
}

// With kSize 10, pixel (2, 2) lies in stored row 7, so the index is 7 * 10 + 2 = 72. The mask
// clears the alpha byte.
std::uint32_t StageColourProbe::Pixel() const {
    // Rows are stored bottom-up.
    return bits_[(kSize - 1 - kProbeY) * kSize + kProbeX] & 0x00FFFFFFu;
}

std::uint32_t StageColourProbe::NearestColour(COLORREF wanted) {
    if (!Valid()) return 0;
    ui::WindowDC screen(nullptr);
    // Without a screen DC the wanted colour itself is used.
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
