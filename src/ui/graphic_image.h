#pragma once

#include "ui/graphic_control.h"
#include "ui/pixel_image.h"

#include <cstdint>
#include <optional>

namespace vt::ui {

// A picture lying on its host window. Sized to its picture unless stretched; drawn blended by the
// picture's alpha channel, and with a transparent colour its pixels of exactly that colour are left
// out.
class GraphicImage : public GraphicControl {
public:
    void SetPicture(PixelImage picture);
    const PixelImage& Picture() const { return picture_; }

    // The picture scaled to the control's rectangle instead of the rectangle following the picture.
    void SetStretch(bool stretch);
    bool Stretch() const { return stretch_; }
    // A Windows colour value (0x00BBGGRR) whose pixels are not drawn; nothing for none.
    void SetTransparentColor(std::optional<std::uint32_t> colorRef);

    // Moves the control, keeping its size.
    void SetPosition(int left, int top);

    void Paint(HDC dc) override;

private:
    void Prepare();

    PixelImage picture_;
    PixelImage shown_;
    bool stretch_ = false;
    std::optional<std::uint32_t> transparentColor_;
};

} // namespace vt::ui
