/*
 * Builds what the skin tests share and reads back what a window answers: a popup form, numbered
 * border pictures, a scheme made from them, painted pixels and hit-test codes. The pictures go
 * through SchemeOf, which encodes each into the scheme's record order. Painting and hit tests use
 * SendMessage, so the answer is complete when the call returns.
 */
#include "tests/win/skin/skin_test_support.h"

#include "ui/gdi_object.h"
#include "ui/picture.h"
#include "ui/picture_encode.h"
#include "win32/dib_section.h"

#include <cstring>

namespace vt::test {

TestForm::TestForm(RECT bounds) {
    // Static, so one class object serves all the forms.
    static ui::WindowClass windowClass(L"VtSkinTestForm", ui::WindowClass::Options{.style = CS_DBLCLKS});
    Create(windowClass, L"skin test", WS_POPUP, WS_EX_TOOLWINDOW,
           {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top});
    SetColor(RGB(0x11, 0x22, 0x33));
}

EdgePictures SamplePictures() {
    EdgePictures p;
    p.cornerTop = Numbered(30, 24, 0x10);
    p.cornerBottom = Numbered(20, 10, 0x20);
    p.edgeTop = Numbered(16, 24, 0x30);
    p.edgeBottom = Numbered(16, 10, 0x40);
    p.edgeSide = Numbered(6, 12, 0x50);
    return p;
}

BorderScheme SchemeOf(const EdgePictures& p) {
    BorderScheme scheme;
    // The position is the record number. SamplePictures sets no background, so its record 0
    // carries no bytes.
    const ui::PixelImage* order[] = {&p.background, &p.cornerTop,  &p.cornerBottom,
                                     &p.edgeTop,    &p.edgeBottom, &p.edgeSide};
    for (std::size_t i = 0; i < kSchemePictureCount; ++i)
        scheme.pictures[i] =
            SchemePictureRecord{ui::PictureClass::Bitmap,
                                order[i]->Empty() ? std::vector<std::uint8_t>{} : ui::EncodeBmp(*order[i])};
    scheme.transparentColor = RGB(255, 0, 255);
    scheme.tolerance = 0;
    scheme.transparent = false;
    return scheme;
}

ui::PixelImage PaintedBy(HWND window, UINT message, std::uint32_t fill) {
    RECT client{};
    ::GetClientRect(window, &client);
    void* bits = nullptr;
    ui::UniqueBitmap bitmap(
        win32::CreateDibSection(nullptr, client.right, client.bottom, 32, win32::DibRows::TopDown, &bits));
    ui::MemoryDC dc;
    // Without a bitmap or a device context the answer is an empty picture, which differs from any
    // expected one of real size.
    if (!bitmap || !bits || !dc) return {};
    ui::PixelImage image(client.right, client.bottom, fill);
    std::memcpy(bits, image.pixels.data(), image.pixels.size() * 4);
    {
        // GDI batches its drawing, so it is flushed before the bits are read directly; the scope
        // also deselects the bitmap first.
        ui::SelectionRestorer selected(dc.Get(), bitmap.Get());
        ::SendMessageW(window, message, reinterpret_cast<WPARAM>(dc.Get()), 0);
        ::GdiFlush();
    }
    std::memcpy(image.pixels.data(), bits, image.pixels.size() * 4);
    // GDI drawing does not keep the alpha byte meaningful, so it is set to opaque before pictures
    // are compared.
    for (std::uint32_t& p : image.pixels) p |= 0xFF000000;
    return image;
}

LRESULT HitTestAt(HWND window, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(window, &p);
    return ::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
}

} // namespace vt::test
