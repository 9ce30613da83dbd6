/*
 * Drives a top-level window through its handle, doing nothing, or answering empty, where there is
 * none. Messages go first to the windowless controls, which may take mouse input, then through a
 * table to the erase and paint handlers. Erasing fills the client area with the brush and painting
 * lays the controls over it; without a brush or without controls, the default procedure does that
 * step.
 */
#include "ui/form.h"

#include <vector>

namespace vt::ui {

void Form::SetColor(COLORREF color) {
    color_ = color;
    // CLR_INVALID becomes a null brush, which makes OnEraseBackground leave erasing to the default
    // procedure. Colour and brush are kept even without a window, so they can be set before it
    // exists.
    brush_.Reset(color == CLR_INVALID ? nullptr : ::CreateSolidBrush(color));
    if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Form::SetCaption(const std::wstring& caption) {
    if (Handle()) ::SetWindowTextW(Handle(), caption.c_str());
}

std::wstring Form::Caption() const {
    if (!Handle()) return {};
    // One more for the terminating null. The length reported may exceed the real one, so the
    // result is cut to what was copied.
    std::vector<wchar_t> text(static_cast<std::size_t>(::GetWindowTextLengthW(Handle())) + 1);
    const int length = ::GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()));
    return std::wstring(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

void Form::SetBounds(int x, int y, int width, int height) {
    if (Handle()) ::SetWindowPos(Handle(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetClientSize(int width, int height) {
    if (!Handle()) return;
    // The frame grows this rectangle outward from (0, 0), so left and top can turn negative: with
    // an 8-pixel frame, 0..400 becomes -8..408, a width of 416.
    RECT outer{0, 0, width, height};
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
    ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    ::SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

SIZE Form::ClientSize() const {
    RECT client{};
    if (Handle()) ::GetClientRect(Handle(), &client);
    return {client.right - client.left, client.bottom - client.top};
}

void Form::CenterOn(const RECT& area) {
    if (!Handle()) return;
    RECT own{};
    ::GetWindowRect(Handle(), &own);
    // Half the spare room goes to each side: a window 800 wide in an area from 0 to 1920 starts at
    // 560.
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    ::SetWindowPos(Handle(), nullptr, area.left + (area.right - area.left - width) / 2,
                   area.top + (area.bottom - area.top - height) / 2, 0, 0,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void Form::Show(int command) {
    if (Handle()) ::ShowWindow(Handle(), command);
}

bool Form::Visible() const {
    return Handle() && ::IsWindowVisible(Handle());
}

bool Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static constexpr MessageEntry<Form> kMessages[] = {
        {WM_ERASEBKGND, &Form::OnEraseBackground},
        {WM_PAINT, &Form::OnPaint},
    };
    if (controls_.HandleMouseMessage(message, wParam, lParam)) {
        result = 0;
        return true;
    }
    return DispatchMessageTable(*this, kMessages, message, wParam, lParam, result);
}

LRESULT Form::OnPaint(UINT message, WPARAM wParam, LPARAM lParam) {
    if (controls_.Empty()) return DefaultProcedure(message, wParam, lParam);
    // A nonzero wParam is used as a device context given by the sender and painted without
    // BeginPaint.
    if (wParam) {
        controls_.Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    // BeginPaint also clears the update region; without that the system would go on generating
    // WM_PAINT.
    PAINTSTRUCT paint{};
    if (HDC dc = ::BeginPaint(Handle(), &paint)) {
        controls_.Paint(dc);
        ::EndPaint(Handle(), &paint);
    }
    return 0;
}

LRESULT Form::OnEraseBackground(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!brush_) return DefaultProcedure(message, wParam, lParam);
    RECT client{};
    ::GetClientRect(Handle(), &client);
    ::FillRect(reinterpret_cast<HDC>(wParam), &client, brush_.Get());
    return 1;
}

} // namespace vt::ui
