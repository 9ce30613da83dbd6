/*
 * Runs the full-screen and docking code on a real window, and docking through the real shell as
 * well. Small adapters turn the calls of that code into Win32 calls on the window, while things a
 * bare window lacks, such as a skin border or a player, are recorded or do nothing. The fixture
 * creates and shows the window; the tests pump pending messages after a change, before they read
 * bounds, style or the recorded sizes. The size record is cleared before the step under test, so
 * its last entry belongs to that step.
 */
#include "ui/message_loop.h"
#include "ui/window.h"
#include "win32/rect.h"
#include "window/states/app_bar_docking.h"
#include "window/states/full_screen.h"
#include "window/states/shell_app_bar_win.h"
#include "window/states/window_frame_win.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace vt {
namespace {

// Taken from the range private to a window class, so it cannot be mistaken for a system message.
constexpr UINT kAppBarCallback = WM_USER + 100;

class TestWindow : public ui::Window {
public:
    // Destroys the window while this class is still whole, so messages sent during destruction
    // still find HandleMessage and the two lists.
    ~TestWindow() override { Destroy(); }
    std::vector<WPARAM> sizes;  // the WM_SIZE kinds seen
    std::vector<WPARAM> appBar; // the shell's notifications

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        // Only noted: the function goes on to return false, so the size message also gets its
        // usual handling. The shell's notification is answered here and goes no further.
        if (message == WM_SIZE) sizes.push_back(wParam);
        if (message == kAppBarCallback) {
            appBar.push_back(wParam);
            result = 0;
            return true;
        }
        return false;
    }
};

Rect BoundsOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return win32::FromRECT(r);
}

// Leaves the stacking order and the activation alone, so moving the window has no other effect on
// it.
void Place(HWND window, const Rect& r) {
    ::SetWindowPos(window, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The real window's frame; the border, the caption items and the player are recorded.
class RealFullScreenWindow : public FullScreenWindow {
public:
    explicit RealFullScreenWindow(HWND window) : window_(window) {}
    bool border = true;
    std::vector<std::string> parts;

    Rect Bounds() override { return BoundsOf(window_); }
    void SetBounds(const Rect& r) override { Place(window_, r); }
    std::uint32_t Style() override { return WindowStyle(window_); }
    void SetStyle(std::uint32_t style) override { SetWindowStyle(window_, style); }
    WindowShowState ShowState() override { return ShowStateOf(window_); }
    // The qualification is needed because this member hides the function of the same name.
    void RestoreShowState(WindowShowState state) override { vt::RestoreShowState(window_, state); }
    bool BorderActive() override { return border; }
    // Only a flag, yet it lets the test see that full screen switches the border off and puts it
    // back.
    void SetBorderActive(bool active) override { border = active; }
    void ShowCaptionItems(bool show) override { parts.push_back(show ? "caption shown" : "caption hidden"); }
    void EnsureWindowTimer() override {}
    void EndPlayerActivation() override { parts.push_back("deactivate"); }
    void StartPlayerActivation() override { parts.push_back("activate"); }
    // The whole primary screen, not the work area, since full screen also covers the taskbar. The
    // test takes its expected size from the same function.
    Rect SelectMonitorAgain() override {
        return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    void FitPlayer(Size) override {}
    void FitPlayerToBorder() override {}
    void SynchronisePlayer() override {}

private:
    HWND window_;
};

// A display that is never asked for a mode: full screen keeps the resolution.
class NoDisplay : public DisplayModeDevice {
public:
    void Open() override {}
    std::int32_t CurrentDepth() override { return 32; }
    bool SetMode(const DisplayMode&) override { return false; }
    void RestoreMode() override {}
    void Close() noexcept override {}
    void ShowMessage(std::string_view) override {}
};

class WindowStatesWinTest : public ::testing::Test {
protected:
    ui::WindowClass windowClass{L"VtWindowStatesTest"};
    TestWindow window;

    void SetUp() override {
        // The pump after showing gets the messages of creation over with before a test starts to
        // count.
        window.Create(windowClass, L"States", WS_OVERLAPPEDWINDOW, 0, {100, 80, 640, 480});
        ::ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
        ui::ProcessPendingMessages();
    }
};

TEST_F(WindowStatesWinTest, FullScreenTwiceReturnsTheSameBoundsStyleStateAndBorder) {
    // Both rounds use the same window, so each ends by restoring it to normal. The maximised round
    // matters because the way back must return to maximised, not merely to some rectangle.
    for (const WindowShowState state : {WindowShowState::Normal, WindowShowState::Maximized}) {
        SCOPED_TRACE(state == WindowShowState::Normal ? "normal" : "maximized");
        HWND hwnd = window.Handle();
        if (state == WindowShowState::Maximized) ::ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        ui::ProcessPendingMessages();
        // Read after the pump, when a maximised window has settled. These values are what the
        // return from full screen is measured against.
        const Rect bounds = BoundsOf(hwnd);
        const std::uint32_t style = WindowStyle(hwnd);
        // Each object is given the ones before it, so this order makes it go away before anything
        // it refers to.
        RealFullScreenWindow real(hwnd);
        NoDisplay display;
        DisplayModeSwitch modes(display);
        FullScreen full(real, modes);

        full.Set(true, false, {});
        ui::ProcessPendingMessages();
        const Rect screen = real.SelectMonitorAgain();
        EXPECT_EQ(BoundsOf(hwnd).left, screen.left);
        EXPECT_EQ(BoundsOf(hwnd).Width(), screen.Width());
        EXPECT_EQ(BoundsOf(hwnd).Height(), screen.Height());
        // Title bar and sizing frame must both be gone, or they would show at the screen's edges.
        EXPECT_EQ(WindowStyle(hwnd) & (WS_CAPTION | WS_THICKFRAME), 0u);
        EXPECT_TRUE(::IsWindowVisible(hwnd));
        EXPECT_FALSE(real.border);

        // Entering full screen sends sizes of its own, which must not count as the answer for the
        // way back.
        window.sizes.clear();
        full.Set(false, false, {});
        ui::ProcessPendingMessages();
        EXPECT_EQ(BoundsOf(hwnd).left, bounds.left);
        EXPECT_EQ(BoundsOf(hwnd).top, bounds.top);
        EXPECT_EQ(BoundsOf(hwnd).Width(), bounds.Width());
        EXPECT_EQ(BoundsOf(hwnd).Height(), bounds.Height());
        EXPECT_EQ(WindowStyle(hwnd), style);
        EXPECT_EQ(ShowStateOf(hwnd), state);
        EXPECT_TRUE(real.border);
        // Reading the last entry of an empty list is undefined, so the test stops here if no size
        // came.
        ASSERT_FALSE(window.sizes.empty());
        // The last size decides what the window's own code believes its state to be, so it must
        // agree with the state that was restored.
        EXPECT_EQ(window.sizes.back(),
                  static_cast<WPARAM>(state == WindowShowState::Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED));
        ::ShowWindow(hwnd, SW_RESTORE);
    }
}

TEST_F(WindowStatesWinTest, RestoringTheShowStateSendsTheMatchingSize) {
    HWND hwnd = window.Handle();
    // The order matters, as each case starts from the state the last one left. Normal comes twice,
    // because leaving the maximised and the minimised state are different ways back.
    const struct {
        WindowShowState state;
        WPARAM kind;
    } cases[] = {
        {WindowShowState::Maximized, SIZE_MAXIMIZED},
        {WindowShowState::Normal, SIZE_RESTORED},
        {WindowShowState::Minimized, SIZE_MINIMIZED},
        {WindowShowState::Normal, SIZE_RESTORED},
    };
    for (const auto& c : cases) {
        window.sizes.clear();
        RestoreShowState(hwnd, c.state);
        ui::ProcessPendingMessages();
        EXPECT_EQ(ShowStateOf(hwnd), c.state);
        ASSERT_FALSE(window.sizes.empty());
        EXPECT_EQ(window.sizes.back(), c.kind);
    }
}

// The docking steps through the real shell: the bar takes the top of the screen, then leaves it.
class ShellDockWindow : public DockWindow {
public:
    explicit ShellDockWindow(HWND window) : window_(window) {}
    Rect Bounds() override { return BoundsOf(window_); }
    void SetBounds(const Rect& r) override { Place(window_, r); }
    Rect WorkArea() override {
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        return win32::FromRECT(work);
    }
    Rect Screen() override {
        return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    }
    Size AllMonitors() override {
        return {::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
    bool ShellInUse() override { return true; }
    bool Destroying() override { return false; }
    // Carries out the change at once and ignores the edge, as no one here has to be told of it.
    void AnnounceEdge(std::int32_t, const std::function<void()>& change) override { change(); }

private:
    HWND window_;
};

TEST_F(WindowStatesWinTest, BarDocksAtTheTopThroughTheShell) {
    HWND hwnd = window.Handle();
    // The adapter for the shell and the one for the window come before the docking object that
    // works through them, so they outlive it.
    ShellAppBar shell(hwnd, kAppBarCallback);
    ShellDockWindow dock(hwnd);
    AppBarDocking docking(dock, shell);
    // Only the top may be used, so the result cannot depend on how close the window is to another
    // side. The docked bar is to be 90 high.
    docking.SetUp({.top = true}, 90);
    docking.SetFloating(BoundsOf(hwnd));
    // Measured before docking, because a docked bar takes its strip out of the work area.
    const Rect work = dock.WorkArea();

    // Lets go of a window of 400 x 300 only 10 pixels below the top of the work area, near enough
    // for the top edge to take it.
    Place(hwnd, {300, work.top + 10, 700, work.top + 310});
    docking.EndOfMove(false);
    ui::ProcessPendingMessages();
    EXPECT_EQ(docking.EdgeInUse(), kEdgeTop);
    const Rect docked = BoundsOf(hwnd);
    EXPECT_EQ(docked.Height(), 90);
    // The shell has a say in where a bar goes, so place and width are checked loosely and only the
    // height exactly.
    EXPECT_LE(docked.top, work.top + 90) << "at the top of the screen";
    EXPECT_GE(docked.Width(), work.Width() / 2) << "across the screen";

    // Floating again puts the window where it was let go, at its floating size.
    Place(hwnd, {300, work.top + 200, 700, work.top + 500});
    // Stands in for the user's drag: the window is already at its new place, so the start and the
    // end of the move are reported one after the other. At 200 pixels below the old top it is too
    // far away to dock again.
    docking.OnEnterSizeMove();
    docking.EndOfMove(true);
    EXPECT_EQ(docking.EdgeInUse(), kEdgeFloating);
    EXPECT_EQ(docking.Floating().top, work.top + 200);
    // Ends the registration while the window still exists, so the shell keeps no strip reserved
    // for it after the test.
    docking.Remove();
    EXPECT_EQ(docking.EdgeInUse(), kEdgeNone);
}

} // namespace
} // namespace vt
