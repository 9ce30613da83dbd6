#pragma once

#include "base/geometry.h"
#include "player/render/frame_view.h"
#include "ui/gdi_object.h"

#include <cstdint>
#include <vector>
#include <windows.h>

namespace vt {

// The bitmap the player is drawn into for each frame: a 32-bit DIB section of the player's size with
// its rows bottom-up (positive height), made on a memory DC compatible with the screen, and the copy
// of the screen under the window kept beside it in the same layout. Both are reused from frame to
// frame until the size changes.
class FrameBitmap {
public:
    FrameBitmap() = default;
    FrameBitmap(const FrameBitmap&) = delete;
    FrameBitmap& operator=(const FrameBitmap&) = delete;

    // Replaces the bitmap and the background copy by new ones of `size`; false (and nothing held)
    // when the size is empty or the bitmap cannot be made.
    bool Create(Size size);
    void Free();

    bool Valid() const { return bitmap_ && bits_ != nullptr; }
    HBITMAP Handle() const { return bitmap_.Get(); }
    Size GetSize() const { return size_; }
    MutableFrameView View() const;
    std::vector<std::uint8_t>& BackgroundCopy() { return background_; }

private:
    ui::UniqueBitmap bitmap_;
    std::uint8_t* bits_ = nullptr;
    Size size_;
    std::vector<std::uint8_t> background_;
};

} // namespace vt
