/*
 * Supplies the fixtures that the player tests share: environment variables put back on
 * destruction, a trace file, a host window, a pixel-readable bitmap and a hosted control. A hosted
 * player creates the control, gives it a TestSite, connects the command recorder and only then
 * activates it in place, so commands sent during activation are recorded too. Waiting for a
 * command means pumping this thread's messages until the recorder has seen it.
 */
#include "tests/win/player/player_test_support.h"

#include "win32/dib_section.h"
#include "win32/module_path.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vt::test {

ScopedEnvironment::ScopedEnvironment(const wchar_t* name, const wchar_t* value) : name_(name) {
    wchar_t buffer[4096];
    const DWORD n = GetEnvironmentVariableW(name, buffer, 4096);
    // On success the call returns the length without the terminator, but for a short buffer it
    // returns the size needed. Only results from 1 to 4095 therefore describe text in the buffer
    // that can be restored.
    if (n > 0 && n < 4096) {
        had_ = true;
        old_.assign(buffer, n);
    }
    SetEnvironmentVariableW(name, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    // A null value deletes the variable, which undoes the constructor's setting when no old value
    // was kept.
    SetEnvironmentVariableW(name_.c_str(), had_ ? old_.c_str() : nullptr);
}

namespace {

std::filesystem::path NewTracePath() {
    wchar_t directory[MAX_PATH], file[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    GetTempFileNameW(directory, L"vtp", 0, file);
    // With a unique number of 0, GetTempFileNameW creates the file as well as naming it. Deleting
    // it keeps the name and lets the trace start with no file.
    DeleteFileW(file);
    return file;
}

} // namespace

// The environment entry reads path_, so path_ must stay declared before environment_ in the class.
TraceFile::TraceFile() : path_(NewTracePath()), environment_(L"STANDIN_FLASH_TRACE", path_.c_str()) {}

TraceFile::~TraceFile() {
    DeleteFileW(path_.c_str());
}

std::vector<std::string> TraceFile::Lines() const {
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool TraceFile::Has(const std::string& line) const {
    for (const auto& l : Lines())
        if (l == line) return true;
    return false;
}

HostWindow::HostWindow() {
    static const bool registered = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VtPlayerTestHost";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    // The rectangle grows by the borders and caption, so left and top turn negative. The outer
    // size is therefore right - left by bottom - top.
    RECT r = {0, 0, 200, 200};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    window_ =
        CreateWindowExW(0, L"VtPlayerTestHost", L"player test", WS_OVERLAPPEDWINDOW, 10, 10, r.right - r.left,
                        r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

HostWindow::~HostWindow() {
    if (window_) DestroyWindow(window_);
}

// CreateDibSection stores the pixel address in bits_ while bitmap_ is initialised. bits_ must stay
// declared before bitmap_, or its nullptr initialiser would run later and wipe the address.
Dib::Dib(int width, int height, bool topDown, std::uint32_t fill)
    : width_(width), height_(height), topDown_(topDown),
      bitmap_(win32::CreateDibSection(nullptr, width, height, 32,
                                      topDown ? win32::DibRows::TopDown : win32::DibRows::BottomUp, &bits_)),
      selection_(dc_.Get(), bitmap_.Get()) {
    if (bits_) std::fill_n(static_cast<std::uint32_t*>(bits_), width * height, fill);
}

Dib::~Dib() = default;

std::uint32_t Dib::Pixel(int x, int y) const {
    // GDI may batch drawing calls, so they are flushed before the memory is read directly.
    GdiFlush();
    // Bottom-up bitmaps store the last row first: with height 10, y = 0 is stored row 9.
    const int row = topDown_ ? y : height_ - 1 - y;
    return static_cast<const std::uint32_t*>(bits_)[row * width_ + x];
}

bool StandinPlayerBuilt() {
    const std::wstring path = win32::ModulePath();
    if (path.empty()) return false;
    return std::filesystem::exists(std::filesystem::path(path).parent_path() / L"Flash.ocx");
}

bool HostedPlayer::Host(HWND host, bool allowWindowless) {
    control = PlayerControl::Create();
    if (!control) return false;
    site = ComPtr<TestSite>::Adopt(new TestSite(host, allowWindowless));
    if (FAILED(control->OleObject()->SetClientSite(site.Get()))) return false;
    // The callback captures this, so the object must stay at the same address once hosted.
    control->ConnectFsCommand([this](const std::wstring& command, const std::wstring& args) {
        commands.emplace_back(command, args);
    });
    RECT client = {};
    GetClientRect(host, &client);
    return SUCCEEDED(
        control->OleObject()->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), 0, host, &client));
}

bool HostedPlayer::Received(const std::wstring& command) const {
    for (const auto& [c, a] : commands)
        if (c == command) return true;
    return false;
}

bool HostedPlayer::LoadAndWaitFor(const std::vector<std::uint8_t>& swf, const std::wstring& command) {
    if (!control || !control->LoadMovie(swf)) return false;
    // Commands are not cleared between loads, so one recorded earlier with the same name ends the
    // wait at once.
    return PumpUntil([&] { return Received(command); });
}

HostedPlayer::~HostedPlayer() {
    // The control goes first: closing it deactivates it through the site.
    control.reset();
}

} // namespace vt::test
