#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace vt::e2e {

class Process;

struct WindowInfo {
    HWND handle = nullptr;
    DWORD threadId = 0;
    std::wstring className;
    std::wstring caption;
    bool visible = false;
};

// What a wanted window looks like; an empty field matches anything. Class name and caption
// compare exactly (class names without regard to case, as the system compares them).
struct WindowQuery {
    std::optional<std::wstring> className;
    std::optional<std::wstring> caption;
    bool visibleOnly = false;
};

WindowInfo DescribeWindow(HWND window);
bool Matches(const WindowInfo& window, const WindowQuery& query);

// The top-level windows of a process, in the system's Z order.
std::vector<WindowInfo> TopLevelWindows(DWORD processId);
// The message-only windows of a process (not reached by EnumWindows).
std::vector<WindowInfo> MessageOnlyWindows(DWORD processId);
// All descendants of a window.
std::vector<WindowInfo> ChildWindows(HWND parent);

// The class name of the system's dialog boxes, message boxes included.
inline constexpr const wchar_t* kDialogClassName = L"#32770";

// The texts of a dialog's static controls in order: for a message box, its message.
std::vector<std::wstring> DialogTexts(HWND dialog);
// Presses the dialog's button with that id (IDOK, IDCANCEL, ...) as a click would; false when the
// dialog has no such button.
bool PressDialogButton(HWND dialog, int buttonId);

std::optional<WindowInfo> FindTopLevelWindow(DWORD processId, const WindowQuery& query);

// Polls until the process has a top-level window matching query. Gives up at timeout and as soon
// as the process ends.
std::optional<WindowInfo> WaitForWindow(const Process& process, const WindowQuery& query,
                                        std::chrono::milliseconds timeout);

} // namespace vt::e2e
