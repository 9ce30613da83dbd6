/*
 * Provides a real window and a windowless player in it, so that tests can drive hosting and
 * painting through ordinary window messages. HostedMovie::Start builds control, host and renderer
 * in that order and lends the last two to the window, whose procedure then passes messages to
 * them. The window does not own them, so it must outlive the movie, which takes its pointers back
 * on destruction.
 */
#include "tests/win/hosting/hosting_fixture.h"

#include <algorithm>

namespace vt::test {

TestMainWindow::TestMainWindow(int x, int y, int width, int height, DWORD exStyle) {
    // The static makes registration happen once per process, as a second one under the same class
    // name would fail.
    static const bool registered = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &TestMainWindow::Procedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = L"VtHostingTestMain";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    window_ = CreateWindowExW(exStyle, L"VtHostingTestMain", L"hosting test", WS_POPUP, x, y, width, height,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Messages sent during creation arrive before this pointer is set and get default handling. It
    // has to be in place before the window is shown.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window_, SW_SHOWNOACTIVATE);
}

TestMainWindow::~TestMainWindow() {
    if (window_) {
        // Clearing the pointer first keeps the messages sent by DestroyWindow away from an object
        // that is being destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK TestMainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TestMainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (self->host) {
        if (const auto answer = self->host->ForwardInput(message, wParam, lParam)) return *answer;
    }
    switch (message) {
    case PlayerSite::kInvalidateMessage:
        ++self->invalidateMessages;
        if (self->host) self->host->OnInvalidateMessage();
        return 0;
    case kMoveWithFrameMessage:
        if (self->renderer) self->renderer->ApplyPendingMove();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        // BeginPaint is not called here, so validating the window is up to the renderer. Without a
        // host or renderer the default procedure validates it, and the paint is not counted.
        if (self->renderer && self->host) {
            ++self->paints;
            self->frameState.playerBounds = self->host->Bounds();
            self->renderer->Paint(self->frameState);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool HostedMovie::Start(TestMainWindow& mainWindow, std::vector<std::uint8_t> swf, RenderWay way, bool opaque,
                        PlayerHost::Options options, PlayerHost::Callbacks callbacks) {
    window = &mainWindow;
    TestMainWindow& target = mainWindow;
    // Byte 3 of an SWF file is its version; data too short to hold it counts as version 0.
    if (!CreatePlayer(control, swf.size() > 3 ? swf[3] : 0)) return false;
    options.opaquePlayer = opaque;
    // This replaces any size callback the caller passed. It must call resize itself, between the
    // two readings of the bounds.
    callbacks.sizeNotification = [this](Size twips, const std::function<void()>& resize) {
        notifiedTwips.push_back(twips);
        const Rect before = host->Bounds();
        resize();
        resizedAround.emplace_back(before, host->Bounds());
    };
    host = std::make_unique<PlayerHost>(target.Get(), *control, options, std::move(callbacks));
    RECT client{};
    GetClientRect(target.Get(), &client);
    if (!host->HostInWindow(client)) return false;
    control->SetWMode(L"Transparent");
    // The movie starts at offset 8, behind eight zero bytes, which is the layout
    // LoadMovieFromMemory is given throughout the tests.
    std::vector<std::uint8_t> stream(8 + swf.size(), 0);
    std::copy(swf.begin(), swf.end(), stream.begin() + 8);
    if (!LoadMovieFromMemory(*control, stream)) return false;
    host->SwitchToWindowless();
    control->SetWMode(opaque ? L"Opaque" : L"Transparent");
    renderer = std::make_unique<PlayerRenderer>(target.Get(), *control, way);
    // The window gets its pointers before the sizing below, so messages caused by it already reach
    // the host and renderer.
    target.host = host.get();
    target.renderer = renderer.get();
    host->SizePlayer(client.right, client.bottom, true);
    return host->ActiveWindowless();
}

HostedMovie::~HostedMovie() {
    if (window) {
        window->host = nullptr;
        window->renderer = nullptr;
    }
    // Renderer and host were built on a reference to the control, so they go first. Resetting them
    // here also keeps the vectors used by the size callback alive until the host is gone.
    renderer.reset();
    host.reset();
    control.reset();
}

} // namespace vt::test
