#pragma once

#include "player/player_control.h"
#include "ui/gdi_object.h"

#include <cstdint>
#include <windows.h>

namespace vt {

// A colour with its red and blue bytes exchanged: a stage colour (red in the high byte, as the player
// and 32-bit pixels have it) as a GDI colour, and back.
constexpr std::uint32_t SwapRedBlue(std::uint32_t colour) {
    return (colour & 0xFF00FF00u) | ((colour & 0xFF) << 16) | ((colour >> 16) & 0xFF);
}

// The small 32-bit bitmap the host keeps for learning which colour the stage really has on this
// display: the nearest colour the display gives for a wish, and the colour the player paints.
class StageColourProbe {
public:
    static constexpr int kSize = 10;

    StageColourProbe();
    bool Valid() const { return bitmap_ && bits_ != nullptr; }

    // Writes the display's nearest colour to `wanted` (a GDI colour) into pixel (2, 2) and gives that
    // pixel back as stored (red in the high byte); 0 when the bitmap could not be made.
    std::uint32_t NearestColour(COLORREF wanted);
    // Draws the player (content aspect) into the bitmap over the rectangle (0, 0, width, height) and
    // gives pixel (2, 2) as stored, its alpha byte cleared.
    std::uint32_t PlayerColour(PlayerControl& control, int width, int height);

private:
    std::uint32_t Pixel() const;

    ui::UniqueBitmap bitmap_;
    std::uint32_t* bits_ = nullptr;
};

} // namespace vt
