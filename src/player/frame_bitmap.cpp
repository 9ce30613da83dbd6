/*
 * Holds a 32-bit bottom-up bitmap whose pixels are directly writable, plus a zeroed background
 * buffer of equal size; views of it stop being usable after Free or another Create.
 */
#include "player/frame_bitmap.h"

namespace vt {

bool FrameBitmap::Create(Size size) {
    Free();
    if (size.width <= 0 || size.height <= 0) return false;
    // Computed in 64 bits so the product cannot wrap: 30000x20000 needs 2,400,000,000 bytes and is
    // refused.
    if (static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) * 4 > 0x7FFFFFFFull)
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = size.height; // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ui::MemoryDC dc;
    void* bits = nullptr;
    bitmap_.Reset(::CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_ || !bits) {
        bitmap_.Reset();
        return false;
    }
    bits_ = static_cast<std::uint8_t*>(bits);
    size_ = size;
    background_.assign(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4, 0);
    return true;
}

void FrameBitmap::Free() {
    bitmap_.Reset();
    bits_ = nullptr;
    size_ = {};
    // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
    std::vector<std::uint8_t>().swap(background_);
}

MutableFrameView FrameBitmap::View() const {
    MutableFrameView view;
    if (!Valid()) return view;
    view.bits = bits_;
    view.width = size_.width;
    view.height = size_.height;
    view.stride = static_cast<std::ptrdiff_t>(size_.width) * 4;
    view.bottomUp = true;
    return view;
}

} // namespace vt
