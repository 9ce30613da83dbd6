/*
 * Gives derived controls a filled background, a paint cycle and a click callback. Window messages
 * reach HandleMessage, whose table picks the handler; BeginPaint has the background erased where
 * needed before Paint draws over it. The colour and its brush may be set before or after the
 * window exists, while the calls that move, show or redraw it do nothing without a handle.
 */
#include "ui/painted_control.h"

namespace vt::ui {
namespace {

const WindowClass& PaintedControlClass() {
    static const WindowClass windowClass(L"VtPaintedControl",
                                         WindowClass::Options{.style = CS_HREDRAW | CS_VREDRAW});
    return windowClass;
}

} // namespace

void PaintedControl::CreateChild(HWND parent, const RECT& bounds, DWORD extraStyle) {
    // The brush must exist before Create, since a visible window may be asked to erase itself at
    // once. One already made by SetBackColor is kept.
    if (!brush_) brush_.Reset(::CreateSolidBrush(backColor_));
    Create(PaintedControlClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | extraStyle,
           0, {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top}, parent);
}

void PaintedControl::SetBackColor(COLORREF color) {
    backColor_ = color;
    brush_.Reset(::CreateSolidBrush(color));
    if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

void PaintedControl::SetBounds(int x, int y, int width, int height) {
    if (Handle()) ::SetWindowPos(Handle(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT PaintedControl::Bounds() const {
    RECT r{};
    // Without a window the result is an empty rectangle at the origin.
    if (!Handle()) return r;
    ::GetWindowRect(Handle(), &r);
    ::MapWindowPoints(nullptr, ::GetParent(Handle()), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void PaintedControl::Show(bool visible) {
    if (Handle()) ::ShowWindow(Handle(), visible ? SW_SHOW : SW_HIDE);
}

bool PaintedControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static constexpr MessageEntry<PaintedControl> kMessages[] = {
        {WM_PAINT, &PaintedControl::OnPaint},
        {WM_ERASEBKGND, &PaintedControl::OnEraseBackground},
        {WM_LBUTTONUP, &PaintedControl::OnLeftButtonUp},
    };
    return DispatchMessageTable(*this, kMessages, message, wParam, lParam, result);
}

LRESULT PaintedControl::OnPaint(UINT, WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Handle(), &ps);
    RECT client{};
    ::GetClientRect(Handle(), &client);
    Paint(dc, client);
    ::EndPaint(Handle(), &ps);
    return 0;
}

LRESULT PaintedControl::OnEraseBackground(UINT, WPARAM wParam, LPARAM) {
    RECT client{};
    ::GetClientRect(Handle(), &client);
    ::FillRect(reinterpret_cast<HDC>(wParam), &client, brush_.Get());
    // A nonzero result tells Windows the background is done, so BeginPaint does not ask for it
    // again.
    return 1;
}

LRESULT PaintedControl::OnLeftButtonUp(UINT, WPARAM, LPARAM) {
    // Calling an empty std::function would throw, so a control without a callback just swallows
    // the click.
    if (OnClick) OnClick();
    return 0;
}

} // namespace vt::ui
