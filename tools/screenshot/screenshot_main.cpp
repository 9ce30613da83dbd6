// vt-screenshot: writes what the screen shows to a PNG file, and reports on (and closes) the
// windows of a given title, for scripts that run a program and need to see its window.
//
//   vt-screenshot [--window-title TEXT [--wait-ms N] [--close]] [OUT.png]
//
// With a title it first looks for top-level windows of exactly that title (waiting up to N ms for
// a visible one) and prints one line per window: rectangle and window region (the region is
// relative to the window). Then it captures the screen into OUT.png when one is given, and last,
// with --close, posts WM_CLOSE to the visible windows of that title (to all of them when none is
// visible). Exit codes: 0 done, 1 capture or write failed, 2 bad arguments, 3 no such window.

#include "tools/screenshot/png_writer.h"
#include "tools/screenshot/screen_capture.h"
#include "tools/screenshot/window_report.h"

#include <cstdio>
#include <cwchar>
#include <exception>
#include <optional>
#include <string>
#include <vector>
// clang-format off
#include <windows.h>
#include <shellapi.h> // needs the types of windows.h
// clang-format on

namespace {

constexpr int kFailed = 1;
constexpr int kBadArguments = 2;
constexpr int kNoWindow = 3;

struct Options {
    std::optional<std::wstring> title;
    DWORD waitMs = 0;
    bool close = false;
    std::optional<std::wstring> output;
};

int Usage() {
    std::fprintf(stderr, "usage: vt-screenshot [--window-title TEXT [--wait-ms N] [--close]] [OUT.png]\n");
    return kBadArguments;
}

std::optional<Options> ParseArguments(const std::vector<std::wstring>& args) {
    Options options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == L"--window-title" && hasValue) {
            options.title = args[++i];
        } else if (a == L"--wait-ms" && hasValue) {
            wchar_t* end = nullptr;
            const unsigned long ms = std::wcstoul(args[++i].c_str(), &end, 10);
            if (args[i].empty() || *end != L'\0' || ms > 600000) return std::nullopt;
            options.waitMs = static_cast<DWORD>(ms);
        } else if (a == L"--close") {
            options.close = true;
        } else if (!a.empty() && a[0] != L'-' && !options.output) {
            options.output = a;
        } else {
            return std::nullopt;
        }
    }
    if ((options.close || options.waitMs > 0) && !options.title) return std::nullopt;
    if (!options.title && !options.output) return std::nullopt;
    return options;
}

std::vector<HWND> WaitForWindows(const std::wstring& title, DWORD waitMs) {
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    for (;;) {
        std::vector<HWND> found = vt::screenshot::FindWindowsByTitle(title);
        const bool anyVisible = !found.empty() && IsWindowVisible(found.front());
        if (anyVisible || GetTickCount64() >= deadline) return found;
        Sleep(100);
    }
}

bool WriteWholeFile(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    const bool closed = CloseHandle(file);
    if (!ok || !closed) DeleteFileW(path.c_str());
    return ok && closed;
}

int Run(const Options& options) {
    std::vector<HWND> windows;
    if (options.title) {
        windows = WaitForWindows(*options.title, options.waitMs);
        for (HWND w : windows) std::printf("%s\n", vt::screenshot::DescribeWindow(w).c_str());
        if (windows.empty()) std::fprintf(stderr, "vt-screenshot: no window with that title\n");
    }
    if (options.output) {
        std::vector<std::uint8_t> png = vt::png::EncodePng(vt::screenshot::CaptureVirtualScreen());
        if (!WriteWholeFile(*options.output, png)) {
            std::fprintf(stderr, "vt-screenshot: cannot write the picture (error %lu)\n", GetLastError());
            return kFailed;
        }
        std::printf("screenshot written (%lu bytes)\n", static_cast<unsigned long>(png.size()));
    }
    if (options.close && !windows.empty()) {
        const bool anyVisible = IsWindowVisible(windows.front());
        for (HWND w : windows)
            if (!anyVisible || IsWindowVisible(w)) PostMessageW(w, WM_CLOSE, 0, 0);
        std::printf("close posted\n");
    }
    std::fflush(stdout);
    return options.title && windows.empty() ? kNoWindow : 0;
}

} // namespace

int main() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return Usage();
    std::vector<std::wstring> args(argv, argv + count);
    LocalFree(argv);
    const std::optional<Options> options = ParseArguments(args);
    if (!options) return Usage();
    try {
        return Run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vt-screenshot: %s\n", e.what());
        return kFailed;
    }
}
