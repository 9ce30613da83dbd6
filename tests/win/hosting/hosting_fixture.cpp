#include "tests/win/hosting/hosting_fixture.h"

#include <algorithm>
#include <filesystem>

namespace vt::test {

ScopedVariable::ScopedVariable(const wchar_t* name, const wchar_t* value) : name_(name) {
    wchar_t buffer[1024];
    const DWORD n = GetEnvironmentVariableW(name, buffer, 1024);
    if (n > 0 && n < 1024) {
        had_ = true;
        old_.assign(buffer, n);
    }
    SetEnvironmentVariableW(name, value);
}

ScopedVariable::~ScopedVariable() {
    SetEnvironmentVariableW(name_.c_str(), had_ ? old_.c_str() : nullptr);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return done();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    PumpUntil([&] { return GetTickCount() - start >= ms; }, ms + 1000);
}

bool StandinPlayerBuilt() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;
    return std::filesystem::exists(std::filesystem::path(path).parent_path() / L"Flash.ocx");
}

TestMainWindow::TestMainWindow(int x, int y, int width, int height, DWORD exStyle) {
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
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window_, SW_SHOWNOACTIVATE);
}

TestMainWindow::~TestMainWindow() {
    if (window_) {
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
    if (!CreatePlayer(control, swf.size() > 3 ? swf[3] : 0)) return false;
    options.opaquePlayer = opaque;
    callbacks.sizeNotification = [this](Size twips) { notifiedTwips.push_back(twips); };
    host = std::make_unique<PlayerHost>(target.Get(), *control, options, std::move(callbacks));
    RECT client{};
    GetClientRect(target.Get(), &client);
    if (!host->HostInWindow(client)) return false;
    control->SetWMode(L"Transparent");
    std::vector<std::uint8_t> stream(8 + swf.size(), 0);
    std::copy(swf.begin(), swf.end(), stream.begin() + 8);
    if (!LoadMovieFromMemory(*control, stream)) return false;
    host->SwitchToWindowless();
    control->SetWMode(opaque ? L"Opaque" : L"Transparent");
    renderer = std::make_unique<PlayerRenderer>(target.Get(), *control, way);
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
    renderer.reset();
    host.reset();
    control.reset();
}

} // namespace vt::test
