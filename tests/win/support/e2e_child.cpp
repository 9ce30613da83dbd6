// A small program the harness tests drive in place of the engine. It works through its arguments
// in order:
//   args FILE             writes every argument (as CommandLineToArgvW gives them, the program
//                         name first) to FILE in UTF-8, each followed by a NUL
//   env NAME FILE         writes "1" + the variable's value to FILE, or "0" when it is not set
//   cwd FILE              writes the current directory to FILE
//   spawn-hang FILE       starts a copy of itself that hangs and writes that copy's process id to FILE
//   sleep MS              sleeps
//   code N                the exit code used when the window is closed (default 0)
//   window CLASS CAPTION  shows a window and runs its message loop until it is closed, then ends
//   popup FILE CLASS CAPTION  the same, and a right-button release in the window shows a pop-up
//                         menu (Zoom In checked, a separator, Quality with Low and High, Close
//                         grayed) whose chosen id (0: none) is added to FILE as a line
//   hidden CLASS CAPTION  the same with a window that is never shown
//   message CAPTION TEXT  shows a message box and ends with the button's id
//   hang                  sleeps for ever
//   exit N                ends with exit code N
// The arguments after "window", "hidden", "message", "hang" and "exit" are not looked at.
// Without "exit" it ends with 0 after the last argument; a malformed list ends it with 100.

#include "tests/win/support/command_line.h"
#include "ui/message_loop.h"
#include "win32/module_path.h"
#include "win32/text.h"

#include <string>
#include <vector>
// clang-format off
#include <windows.h>
#include <shellapi.h> // needs the types of windows.h
// clang-format on

namespace {

constexpr int kBadArguments = 100;
int closeCode = 0;
std::wstring popupChoices;

bool WriteAll(const std::wstring& path, const std::string& bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

void ShowPopup(HWND window) {
    HMENU menu = CreatePopupMenu();
    HMENU quality = CreatePopupMenu();
    AppendMenuW(quality, MF_STRING, 21, L"Low");
    AppendMenuW(quality, MF_STRING | MF_CHECKED, 22, L"High");
    AppendMenuW(menu, MF_STRING | MF_CHECKED, 11, L"Zoom In \u00e9");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(quality), L"Quality");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 12, L"Close");
    AppendMenuW(menu, MF_STRING, 13, L"Last");
    POINT at{20, 20};
    ClientToScreen(window, &at);
    SetForegroundWindow(window);
    const UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, window, nullptr);
    DestroyMenu(menu);
    HANDLE file = CreateFileW(popupChoices.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string line = std::to_string(chosen) + "\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RBUTTONUP && !popupChoices.empty()) {
        ShowPopup(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(closeCode);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int RunWindow(const std::wstring& className, const std::wstring& caption, bool show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className.c_str();
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (!RegisterClassW(&wc)) return kBadArguments + 1;
    HWND window = CreateWindowExW(0, className.c_str(), caption.c_str(), WS_OVERLAPPEDWINDOW, 10, 10, 200,
                                  120, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return kBadArguments + 2;
    if (show) ShowWindow(window, SW_SHOWNORMAL);
    return vt::ui::RunMessageLoop();
}

bool SpawnHangingCopy(const std::wstring& pidFile) {
    const std::wstring self = vt::win32::ModulePath();
    std::wstring line = vt::e2e::BuildCommandLine(self, {L"hang"});
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        return false;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return WriteAll(pidFile, std::to_string(info.dwProcessId));
}

int Run(const std::vector<std::wstring>& args) {
    auto need = [&](std::size_t i, std::size_t n) { return i + n < args.size(); };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::wstring& command = args[i];
        if (command == L"args" && need(i, 1)) {
            std::string all;
            for (const std::wstring& a : args) {
                all += vt::win32::WideToUtf8(a);
                all += '\0';
            }
            if (!WriteAll(args[++i], all)) return kBadArguments;
        } else if (command == L"env" && need(i, 2)) {
            const std::wstring& name = args[++i];
            std::wstring value(32768, L'\0');
            SetLastError(0);
            DWORD n = GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
            bool set = n > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
            value.resize(n);
            if (!WriteAll(args[++i], set ? "1" + vt::win32::WideToUtf8(value) : "0")) return kBadArguments;
        } else if (command == L"cwd" && need(i, 1)) {
            wchar_t dir[MAX_PATH];
            DWORD n = GetCurrentDirectoryW(MAX_PATH, dir);
            if (!WriteAll(args[++i], vt::win32::WideToUtf8(std::wstring(dir, n)))) return kBadArguments;
        } else if (command == L"spawn-hang" && need(i, 1)) {
            if (!SpawnHangingCopy(args[++i])) return kBadArguments;
        } else if (command == L"sleep" && need(i, 1)) {
            Sleep(static_cast<DWORD>(std::stoul(args[++i])));
        } else if (command == L"code" && need(i, 1)) {
            closeCode = std::stoi(args[++i]);
        } else if ((command == L"window" || command == L"hidden") && need(i, 2)) {
            const std::wstring& className = args[i + 1];
            const std::wstring& caption = args[i + 2];
            i += 2;
            return RunWindow(className, caption, command == L"window");
        } else if (command == L"popup" && need(i, 3)) {
            popupChoices = args[i + 1];
            return RunWindow(args[i + 2], args[i + 3], true);
        } else if (command == L"message" && need(i, 2)) {
            return MessageBoxW(nullptr, args[i + 2].c_str(), args[i + 1].c_str(), MB_OKCANCEL);
        } else if (command == L"hang") {
            for (;;) Sleep(INFINITE);
        } else if (command == L"exit" && need(i, 1)) {
            return static_cast<int>(std::stoul(args[++i]));
        } else {
            return kBadArguments;
        }
    }
    return 0;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return kBadArguments;
    std::vector<std::wstring> args(argv, argv + count);
    LocalFree(argv);
    try {
        return Run(args);
    } catch (...) {
        return kBadArguments;
    }
}
