/*
 * Makes, frees and describes the 32-bit bitmap a frame is drawn into, together with an equally
 * large zeroed buffer for the screen copy; View points into the bitmap, so it must not be used
 * after Free or Create.
 */
#include "player/render/frame_bitmap.h"

#include "win32/dib_section.h"

namespace vt {

bool FrameBitmap::Create(Size size) {
    Free();
    ui::MemoryDC dc;
    void* bits = nullptr;
    bitmap_.Reset(
        win32::CreateDibSection(dc.Get(), size.width, size.height, 32, win32::DibRows::BottomUp, &bits));
    if (!bitmap_) return false;
    bits_ = static_cast<std::uint8_t*>(bits);
    size_ = size;
    background_.assign(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4, 0);
    return true;
}

void FrameBitmap::Free() {
    bitmap_.Reset();
    bits_ = nullptr;
    size_ = {};
    // Swapping with an empty vector gives the memory back, which clear() would keep.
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
