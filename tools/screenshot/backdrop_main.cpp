// vt-backdrop: covers the whole virtual screen with a patterned window that stays below every
// other window, so a screenshot on a bare display shows clearly which pixels a shaped window
// leaves to what lies behind it. Runs until it is sent WM_CLOSE or its process is ended.

#include "ui/gdi_object.h"

#include <windows.h>

namespace {

constexpr wchar_t kClassName[] = L"VantropeBackdrop";
constexpr wchar_t kTitle[] = L"Vantrope backdrop";
constexpr int kGrid = 40;

void PaintPattern(HDC dc, const RECT& area) {
    // A vertical blend from sky blue to a darker blue, in bands, under a fine grid.
    const int height = area.bottom - area.top;
    constexpr int bands = 64;
    for (int i = 0; i < bands; ++i) {
        const int r = 70 - 40 * i / bands, g = 130 - 60 * i / bands, b = 180 - 60 * i / bands;
        vt::ui::UniqueBrush brush(CreateSolidBrush(RGB(r, g, b)));
        RECT band{area.left, area.top + height * i / bands, area.right, area.top + height * (i + 1) / bands};
        FillRect(dc, &band, brush.Get());
    }
    vt::ui::UniqueBrush line(CreateSolidBrush(RGB(150, 190, 220)));
    for (int x = area.left - area.left % kGrid; x < area.right; x += kGrid) {
        RECT r{x, area.top, x + 1, area.bottom};
        FillRect(dc, &r, line.Get());
    }
    for (int y = area.top - area.top % kGrid; y < area.bottom; y += kGrid) {
        RECT r{area.left, y, area.right, y + 1};
        FillRect(dc, &r, line.Get());
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_WINDOWPOSCHANGING:
        // Whatever else moves, this window stays at the bottom.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_BOTTOM;
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        PaintPattern(dc, client);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
    if (!RegisterClassW(&wc)) return 1;
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, kTitle, WS_POPUP,
                                  GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                  GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
