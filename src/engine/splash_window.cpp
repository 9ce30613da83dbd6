/*
 * Shows a picture file in a popup window centred on the desktop and holds the caller, pumping
 * messages, until the wait is over. ShowPictureScreen loads the bitmap, sizes the window by it,
 * runs the caller's hook before showing it and at the end brings the main window forward if there
 * is one.
 */
#include "engine/splash_window.h"

#include "ui/image_control.h"
#include "ui/message_loop.h"
#include "ui/picture.h"

namespace vt {
namespace {

// Paints its picture on every background erase and leaves all else to the system.
class SplashWindow : public ui::Window {
public:
    explicit SplashWindow(HBITMAP bitmap) : bitmap_(bitmap) {}
    // Destroyed here, while the object is still a SplashWindow; in the base destructor, virtual
    // calls would no longer reach this class.
    ~SplashWindow() override { Destroy(); }

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        static constexpr ui::MessageEntry<SplashWindow> kMessages[] = {
            {WM_ERASEBKGND, &SplashWindow::OnEraseBackground},
        };
        return ui::DispatchMessageTable(*this, kMessages, message, wParam, lParam, result);
    }

private:
    LRESULT OnEraseBackground(UINT, WPARAM wParam, LPARAM) {
        ui::DrawBitmap(reinterpret_cast<HDC>(wParam), bitmap_);
        // Nonzero tells Windows that the background is done.
        return 1;
    }

    // Not owned: ShowPictureScreen holds the bitmap, and its inner block ends the window first.
    HBITMAP bitmap_;
};

} // namespace

const ui::WindowClass& RegisterSplashWindowClass() {
    static const ui::WindowClass splashClass(L"VOR_SPLASHWINDOW",
                                             ui::WindowClass::Options{.style = CS_CLASSDC});
    return splashClass;
}

bool ShowPictureScreen(const PictureScreen& screen) {
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(screen.picture, error)) return false;
    ui::UniqueBitmap bitmap = ui::LoadBitmapFile(screen.picture);
    const SIZE size = ui::BitmapSize(bitmap.Get());
    RECT desktop{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    {
        SplashWindow window(bitmap.Get());
        window.Create(RegisterSplashWindowClass(), L"", WS_POPUP, WS_EX_PALETTEWINDOW,
                      {desktop.left + (desktop.right - desktop.left - size.cx) / 2,
                       desktop.top + (desktop.bottom - desktop.top - size.cy) / 2, size.cx, size.cy});
        if (screen.beforeShow) screen.beforeShow(window.Handle());
        ::ShowWindow(window.Handle(), SW_SHOW);
        ::UpdateWindow(window.Handle());
        // Widened before multiplying, since a capped wait of INT_MAX steps would overflow an int;
        // 50 steps give 5000 ms.
        ui::PumpMessagesFor(std::chrono::milliseconds(std::int64_t{screen.waitSteps} * 100));
    }
    if (screen.mainWindow) ::SetForegroundWindow(screen.mainWindow);
    return true;
}

} // namespace vt
