#include "player/movement/movement_desktop_win.h"
#include "player/movement/window_walk.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt {
namespace {

HWND CreateTestWindow(const wchar_t* className, DWORD style, const Rect& r, HWND parent = nullptr,
                      DWORD exStyle = WS_EX_TOPMOST | WS_EX_NOACTIVATE) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VtMovementTestWindow";
    ::RegisterClassW(&wc);
    return ::CreateWindowExW(parent ? 0 : exStyle, className ? className : wc.lpszClassName, L"", style,
                             r.left, r.top, r.Width(), r.Height(), parent, nullptr, wc.hInstance, nullptr);
}

struct WindowOwner {
    HWND handle;
    explicit WindowOwner(HWND h) : handle(h) {}
    ~WindowOwner() {
        if (handle) ::DestroyWindow(handle);
    }
    WindowId Id() const { return reinterpret_cast<WindowId>(handle); }
};

TEST(MovementDesktopWin, MovesTheWindowKeepingItsSizeAndReadsTheSystemsWorkArea) {
    WindowOwner window(CreateTestWindow(nullptr, WS_POPUP | WS_VISIBLE, {40, 30, 140, 90}));
    ASSERT_TRUE(window.handle);
    WindowMovementDesktop desktop(window.handle);
    EXPECT_EQ(desktop.WindowBounds(), (Rect{40, 30, 140, 90}));
    desktop.MoveWindow({75, 66});
    EXPECT_EQ(desktop.WindowBounds(), (Rect{75, 66, 175, 126}));

    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(desktop.WorkArea(), (Rect{work.left, work.top, work.right, work.bottom}));
    const Rect screen = VirtualScreenBounds();
    EXPECT_GT(screen.Width(), 0);
    EXPECT_GT(screen.Height(), 0);
}

TEST(MovementDesktopWin, TheWindowAtAPointIsTheTopLevelWindowShownThere) {
    WindowOwner platform(CreateTestWindow(nullptr, WS_POPUP | WS_VISIBLE, {300, 400, 700, 500}));
    ASSERT_TRUE(platform.handle);
    WindowOwner child(CreateTestWindow(nullptr, WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, platform.handle));
    ASSERT_TRUE(child.handle);
    WindowOwner hidden(CreateTestWindow(nullptr, WS_POPUP, {300, 380, 700, 450}));
    ASSERT_TRUE(hidden.handle);
    ::SetWindowPos(hidden.handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    WindowMovementDesktop desktop(platform.handle);

    EXPECT_EQ(WindowAtPoint(desktop, {500, 450}), platform.Id());
    EXPECT_EQ(WindowAtPoint(desktop, {320, 420}), platform.Id()) << "the child stands for its window";
    EXPECT_EQ(desktop.TopLevel(reinterpret_cast<WindowId>(child.handle)), platform.Id());
    EXPECT_TRUE(OnTopEdge(desktop, {500, 400}, platform.Id(), 1));
    EXPECT_FALSE(OnTopEdge(desktop, {500, 399}, WindowAtPoint(desktop, {500, 399}), 1));
    EXPECT_FALSE(desktop.IsVisible(reinterpret_cast<WindowId>(hidden.handle)));

    // A window falling at x = 500 from y = 100 finds the platform's top edge below it.
    const WindowId above = WindowAtPoint(desktop, {500, 100});
    EXPECT_EQ(SurfaceBelow(desktop, {500, 100}, above, 1000), (Point{500, 400}));
}

TEST(MovementDesktopWin, MenuWindowsAreKnownByTheirClass) {
    WindowOwner menu(CreateTestWindow(L"#32768", WS_POPUP, {0, 0, 50, 50}));
    ASSERT_TRUE(menu.handle);
    WindowOwner plain(CreateTestWindow(nullptr, WS_POPUP, {0, 0, 50, 50}));
    WindowMovementDesktop desktop(plain.handle);
    EXPECT_TRUE(desktop.IsMenu(menu.Id()));
    EXPECT_FALSE(desktop.IsMenu(plain.Id()));
}

} // namespace
} // namespace vt
