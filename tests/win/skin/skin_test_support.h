#pragma once

#include "tests/native/skin/numbered_picture.h"
#include "ui/form.h"
#include "ui/pixel_image.h"
#include "window/skin/border_scheme.h"
#include "window/skin/edge_tiles.h"

#include <memory>
#include <windows.h>

namespace vt::test {

// A borderless test form at a fixed place, never shown, so it stays out of other tests' screens.
class TestForm : public ui::Form {
public:
    explicit TestForm(RECT bounds = {100, 100, 300, 250});
    ~TestForm() override { Destroy(); }
};

// Border pictures that make a valid border: top corner 30 x 24, bottom corner 20 x 10, top edge
// 16 x 24, bottom edge 16 x 10, side 6 x 12, no background.
EdgePictures SamplePictures();

// A border scheme holding the pictures as bitmap files (empty ones as empty records), a magenta
// transparent colour without tolerance, transparency off.
BorderScheme SchemeOf(const EdgePictures& pictures);

// What the window paints for a message that carries a device context (WM_ERASEBKGND, WM_PAINT),
// read from a 32-bit bitmap of the client's size that starts out filled with fill.
ui::PixelImage PaintedBy(HWND window, UINT message, std::uint32_t fill = 0xFF010203);

// Sends WM_NCHITTEST for a client point.
LRESULT HitTestAt(HWND window, int x, int y);

} // namespace vt::test
