/*
 * Takes snapshots of windows as WindowInfo values and searches them, for tests that watch another
 * process's user interface. The enumerating functions build their lists with DescribeWindow,
 * FindTopLevelWindow filters one with Matches, and WaitForWindow repeats that search while the
 * process runs. A snapshot is not updated later, so its handle can outlive the window.
 */
#include "tests/win/support/window_finder.h"

#include "tests/win/support/polling.h"
#include "tests/win/support/process.h"

namespace vt::e2e {
namespace {

// Carries two things through the single LPARAM of EnumWindows. out is borrowed from
// TopLevelWindows, which is still running while the callback uses it.
struct Collect {
    DWORD processId;
    std::vector<WindowInfo>* out;
};

BOOL CALLBACK CollectIfOwned(HWND window, LPARAM param) {
    auto* collect = reinterpret_cast<Collect*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == collect->processId) collect->out->push_back(DescribeWindow(window));
    // TRUE asks for the next window; FALSE would end the enumeration, so windows of other
    // processes must not return it.
    return TRUE;
}

BOOL CALLBACK CollectAll(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<WindowInfo>*>(param)->push_back(DescribeWindow(window));
    return TRUE;
}

} // namespace

WindowInfo DescribeWindow(HWND window) {
    WindowInfo info;
    info.handle = window;
    info.threadId = GetWindowThreadProcessId(window, nullptr);
    wchar_t name[256];
    int n = GetClassNameW(window, name, 256);
    // A window that has gone since it was listed gives n == 0 and so an empty name, not leftover
    // buffer contents.
    info.className.assign(name, n > 0 ? static_cast<std::size_t>(n) : 0);
    // For another process's window this reads the stored caption without sending it a message, so
    // a hung window cannot hang the test.
    std::wstring text(1024, L'\0');
    // One place is for the NUL, so a longer caption is cut to 1023 characters.
    n = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    info.caption = std::move(text);
    info.visible = IsWindowVisible(window) != FALSE;
    return info;
}

bool Matches(const WindowInfo& window, const WindowQuery& query) {
    if (query.visibleOnly && !window.visible) return false;
    if (query.caption && window.caption != *query.caption) return false;
    if (query.className && CompareStringOrdinal(window.className.c_str(), -1, query.className->c_str(), -1,
                                                TRUE) != CSTR_EQUAL) {
        return false;
    }
    return true;
}

std::vector<WindowInfo> TopLevelWindows(DWORD processId) {
    std::vector<WindowInfo> out;
    Collect collect{processId, &out};
    EnumWindows(CollectIfOwned, reinterpret_cast<LPARAM>(&collect));
    return out;
}

std::vector<WindowInfo> MessageOnlyWindows(DWORD processId) {
    std::vector<WindowInfo> out;
    // Message-only windows are children of HWND_MESSAGE, and passing w back asks for the one after
    // it.
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == processId) out.push_back(DescribeWindow(w));
    }
    return out;
}

std::vector<WindowInfo> ChildWindows(HWND parent) {
    std::vector<WindowInfo> out;
    EnumChildWindows(parent, CollectAll, reinterpret_cast<LPARAM>(&out));
    return out;
}

std::vector<std::wstring> DialogTexts(HWND dialog) {
    std::vector<std::wstring> texts;
    for (const WindowInfo& child : ChildWindows(dialog)) {
        // Static controls without text, such as one that only shows an icon, add no entry.
        if (CompareStringOrdinal(child.className.c_str(), -1, L"Static", -1, TRUE) == CSTR_EQUAL &&
            !child.caption.empty()) {
            texts.push_back(child.caption);
        }
    }
    return texts;
}

bool PressDialogButton(HWND dialog, int buttonId) {
    // Looks among the dialog's direct children only. The handle is needed below as well, since a
    // button's own WM_COMMAND carries it in lParam.
    HWND button = GetDlgItem(dialog, buttonId);
    if (!button) return false;
    // Posted, not sent: a dialog that is busy must not hang the test.
    return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button)) != FALSE;
}

std::optional<WindowInfo> FindTopLevelWindow(DWORD processId, const WindowQuery& query) {
    for (WindowInfo& window : TopLevelWindows(processId)) {
        // The list is a temporary that lives until the loop ends, so its element can be moved out
        // instead of copied.
        if (Matches(window, query)) return std::move(window);
    }
    return std::nullopt;
}

std::optional<WindowInfo> WaitForWindow(const Process& process, const WindowQuery& query,
                                        std::chrono::milliseconds timeout) {
    std::optional<WindowInfo> found;
    // The condition also holds once the process has ended, so a crash stops the wait at once
    // instead of using up the timeout. The outcome is read from found, which keeps the result of
    // the last search, and not from WaitUntil.
    WaitUntil(
        [&] {
            found = FindTopLevelWindow(process.Id(), query);
            return found.has_value() || !process.Running();
        },
        timeout);
    // A window can still be found after the process ended only if it ended in between; report none.
    if (found && !IsWindow(found->handle)) found.reset();
    return found;
}

} // namespace vt::e2e
