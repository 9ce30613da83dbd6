/*
 * Answers the movement modes' questions with direct calls to the Windows API, converting between
 * HWND and WindowId and between RECT and Rect. Nothing is cached, so each call reflects the
 * desktop at that moment, and a window may have gone since its id was obtained.
 */
#include "player/movement/movement_desktop_win.h"

#include "win32/rect.h"

namespace vt {
namespace {

HWND Handle(WindowId window) {
    return reinterpret_cast<HWND>(window);
}

WindowId Id(HWND window) {
    return reinterpret_cast<WindowId>(window);
}

Rect WindowRect(HWND window) {
    RECT r{};
    // A window that no longer exists yields a default Rect instead of an error.
    if (!::GetWindowRect(window, &r)) return {};
    return win32::FromRECT(r);
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<WindowId>*>(data)->push_back(Id(window));
    return TRUE;
}

} // namespace

Rect WindowMovementDesktop::WorkArea() {
    RECT r{};
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return VirtualScreenBounds();
    return win32::FromRECT(r);
}

Rect WindowMovementDesktop::WindowBounds() {
    return WindowRect(window_);
}

void WindowMovementDesktop::MoveWindow(Point topLeft) {
    // The system call sets position and size together, so the current size is read first and
    // handed back unchanged.
    const Rect bounds = WindowRect(window_);
    ::MoveWindow(window_, topLeft.x, topLeft.y, bounds.Width(), bounds.Height(), TRUE);
}

Point WindowMovementDesktop::CursorPos() {
    POINT p{};
    ::GetCursorPos(&p);
    return {p.x, p.y};
}

WindowId WindowMovementDesktop::WindowFromPoint(Point p) {
    // The leading :: reaches the system function; the bare name would find this method.
    return Id(::WindowFromPoint(POINT{p.x, p.y}));
}

WindowId WindowMovementDesktop::NextBelow(WindowId window) {
    return Id(::GetWindow(Handle(window), GW_HWNDNEXT));
}

bool WindowMovementDesktop::IsVisible(WindowId window) {
    return ::IsWindowVisible(Handle(window)) != FALSE;
}

bool WindowMovementDesktop::IsMenu(WindowId window) {
    // A class name too long for the buffer is cut to 15 characters, which still cannot equal the
    // six of a menu's class.
    wchar_t name[16] = {};
    return ::GetClassNameW(Handle(window), name, 16) > 0 && ::lstrcmpW(name, L"#32768") == 0;
}

Rect WindowMovementDesktop::Bounds(WindowId window) {
    return WindowRect(Handle(window));
}

WindowId WindowMovementDesktop::TopLevel(WindowId window) {
    HWND root = ::GetAncestor(Handle(window), GA_ROOT);
    return Id(root ? root : Handle(window));
}

std::vector<WindowId> WindowMovementDesktop::TopLevelWindows() {
    // EnumWindows does not report the desktop window, so it is put in first.
    std::vector<WindowId> windows{Id(::GetDesktopWindow())};
    ::EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

Rect VirtualScreenBounds() {
    // The origin is negative when a monitor lies left of or above the primary one: left -1920 and
    // width 3840 give right 1920.
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

} // namespace vt
