// Puts a shaped window of an unusual colour on the screen and checks that the screen capture sees
// it only inside its region, and that the window report finds it by title and describes the region.

#include "tools/screenshot/screen_capture.h"
#include "tools/screenshot/window_report.h"
#include "ui/gdi_object.h"
#include "ui/message_loop.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

constexpr COLORREF kColour = RGB(17, 201, 93);
constexpr wchar_t kClassName[] = L"VtScreenshotTestWindow";
constexpr wchar_t kTitle[] = L"vt-screenshot test window";
constexpr int kLeft = 300, kTop = 200, kSize = 120;

// BeginPaint and EndPaint mark the window as drawn; without them Windows would keep sending
// WM_PAINT.
LRESULT CALLBACK Paint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        vt::ui::UniqueBrush brush(CreateSolidBrush(kColour));
        RECT all{0, 0, kSize, kSize};
        FillRect(dc, &all, brush.Get());
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Lets UniqueWindow destroy the window even when a failed ASSERT leaves the test early.
struct DestroyWindowTraits {
    using Handle = HWND;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DestroyWindow(h); }
};
using UniqueWindow = vt::win32::UniqueResource<DestroyWindowTraits>;

// Takes screen coordinates. The virtual screen's origin is negative when a monitor lies left of or
// above the primary one: with an origin of -1920, x = 360 is column 2280. Pixels are three bytes
// each with no padding between rows, and at() throws if the index runs past the data.
std::array<std::uint8_t, 3> PixelAt(const vt::png::RgbImage& image, int x, int y) {
    x -= GetSystemMetrics(SM_XVIRTUALSCREEN);
    y -= GetSystemMetrics(SM_YVIRTUALSCREEN);
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 3;
    return {image.rgb.at(at), image.rgb.at(at + 1), image.rgb.at(at + 2)};
}

constexpr std::array<std::uint8_t, 3> kRgb = {GetRValue(kColour), GetGValue(kColour), GetBValue(kColour)};

TEST(ScreenCapture, SeesAShapedWindowOnlyInsideItsRegion) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Paint;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    ASSERT_TRUE(RegisterClassW(&wc));
    // Topmost, so windows of tests running beside this one do not cover it.
    UniqueWindow window(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, kTitle, WS_POPUP, kLeft,
                                        kTop, kSize, kSize, nullptr, nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(window);
    // A disc: its corners belong to whatever lies behind.
    ASSERT_TRUE(SetWindowRgn(window.Get(), CreateEllipticRgn(0, 0, kSize + 1, kSize + 1), FALSE));
    ShowWindow(window.Get(), SW_SHOWNOACTIVATE);
    // Sends WM_PAINT straight to Paint, without waiting for the message loop.
    UpdateWindow(window.Get());

    const std::vector<HWND> found = vt::screenshot::FindWindowsByTitle(kTitle);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], window.Get());
    const std::string report = vt::screenshot::DescribeWindow(window.Get());
    // The rectangle holds edges, not sizes: 300 + 120 = 420 and 200 + 120 = 320. The region's box
    // is relative to the window.
    EXPECT_NE(report.find("visible 1 rect 300,200,420,320 region complex box 0,0,120,120"), std::string::npos)
        << report;

    // The screen shows the painted disc once the window has been drawn.
    vt::png::RgbImage image;
    // Drawing may reach the screen later than Paint returns, so captures repeat until the centre
    // has the colour. The last capture stays in image for the checks below.
    EXPECT_TRUE(vt::ui::PumpMessagesUntil(
        [&] {
            image = vt::screenshot::CaptureVirtualScreen();
            return PixelAt(image, kLeft + kSize / 2, kTop + kSize / 2) == kRgb;
        },
        std::chrono::seconds(10)));
    ASSERT_EQ(image.width, static_cast<std::uint32_t>(GetSystemMetrics(SM_CXVIRTUALSCREEN)));
    ASSERT_EQ(image.height, static_cast<std::uint32_t>(GetSystemMetrics(SM_CYVIRTUALSCREEN)));
    EXPECT_EQ(PixelAt(image, kLeft + kSize / 2, kTop + kSize / 2), kRgb);
    // The disc has its centre at (60, 60) and a radius of 60. This point is 50 from the centre, so
    // inside; (3, 3) is 57 away on both axes, about 81 in all, so outside.
    EXPECT_EQ(PixelAt(image, kLeft + 10, kTop + kSize / 2), kRgb);
    EXPECT_NE(PixelAt(image, kLeft + 3, kTop + 3), kRgb) << "a corner outside the disc";
    EXPECT_NE(PixelAt(image, kLeft + kSize - 4, kTop + kSize - 4), kRgb);

    // The window must go first: a class cannot be unregistered while a window of it exists.
    window.Reset();
    UnregisterClassW(kClassName, wc.hInstance);
}

TEST(WindowReport, WindowWithoutRegionAndMissingTitle) {
    EXPECT_TRUE(vt::screenshot::FindWindowsByTitle(L"no window has this title 7f3a").empty());
    // STATIC is a system class, so nothing needs registering. The window is never shown, hence
    // visible 0, and its edges are 10 + 30 = 40 and 20 + 40 = 60.
    UniqueWindow window(CreateWindowExW(0, L"STATIC", L"vt-screenshot plain window", WS_POPUP, 10, 20, 30, 40,
                                        nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    const std::string report = vt::screenshot::DescribeWindow(window.Get());
    EXPECT_NE(report.find("visible 0 rect 10,20,40,60 region none"), std::string::npos) << report;
}

} // namespace
