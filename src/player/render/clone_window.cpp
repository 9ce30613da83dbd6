/*
 * Shows a copied picture in a topmost black popup window and makes such copies. A caller takes a
 * bitmap from a device context with CopyPicture24, hands it over through SetPicture, which
 * invalidates the window, and calls ShowOn to place it. The next WM_PAINT stretches the bitmap
 * over the client area.
 */
#include "player/render/clone_window.h"

#include "win32/dib_section.h"

#include <memory>

namespace vt {

namespace {

const ui::WindowClass& CloneClass() {
    static const ui::WindowClass windowClass(
        L"TfrmClone",
        ui::WindowClass::Options{.background = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))});
    return windowClass;
}

} // namespace

TfrmClone::TfrmClone() {
    // Without WS_VISIBLE and with an empty rectangle the window stays hidden until ShowOn gives it
    // a place.
    Create(CloneClass(), L"Clone", WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, {0, 0, 0, 0});
}

TfrmClone::~TfrmClone() {
    // Destroyed here while the object is still a TfrmClone: from the base destructor, virtual
    // calls no longer reach this class's HandleMessage.
    Destroy();
}

void TfrmClone::SetPicture(ui::UniqueBitmap picture, Size size) {
    picture_ = std::move(picture);
    pictureSize_ = size;
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void TfrmClone::ShowOn(const Rect& screen) {
    ::SetWindowPos(Handle(), HWND_TOPMOST, screen.left, screen.top, screen.Width(), screen.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

bool TfrmClone::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static constexpr ui::MessageEntry<TfrmClone> kMessages[] = {
        {WM_PAINT, &TfrmClone::OnPaint},
        {WM_ERASEBKGND, &TfrmClone::OnEraseBackground},
    };
    return ui::DispatchMessageTable(*this, kMessages, message, wParam, lParam, result);
}

LRESULT TfrmClone::OnEraseBackground(UINT, WPARAM, LPARAM) {
    // Nonzero tells Windows the background is done; OnPaint covers the whole client area itself,
    // so erasing first would only add flicker.
    return 1;
}

LRESULT TfrmClone::OnPaint(UINT, WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(Handle(), &paint);
    if (!dc) return 0;
    RECT client{};
    ::GetClientRect(Handle(), &client);
    bool drawn = false;
    if (picture_ && pictureSize_.width > 0 && pictureSize_.height > 0) {
        ui::MemoryDC memory(dc);
        if (memory) {
            ui::SelectionRestorer select(memory.Get(), picture_.Get());
            if (select) {
                ::SetStretchBltMode(dc, COLORONCOLOR);
                drawn = ::StretchBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0,
                                     pictureSize_.width, pictureSize_.height, SRCCOPY) != FALSE;
            }
        }
    }
    if (!drawn) ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::EndPaint(Handle(), &paint);
    return 0;
}

ui::UniqueBitmap CopyPicture24(HDC source, Point from, Size size) {
    void* bits = nullptr;
    ui::UniqueBitmap bitmap(
        win32::CreateDibSection(source, size.width, size.height, 24, win32::DibRows::BottomUp, &bits));
    if (!bitmap) return {};
    ui::MemoryDC memory(source);
    if (!memory) return {};
    {
        // The inner scope takes the bitmap out of the memory DC before it is returned, since a
        // bitmap can be selected into just one DC at a time.
        ui::SelectionRestorer select(memory.Get(), bitmap.Get());
        if (!select) return {};
        ::BitBlt(memory.Get(), 0, 0, size.width, size.height, source, from.x, from.y, SRCCOPY);
    }
    return bitmap;
}

} // namespace vt
