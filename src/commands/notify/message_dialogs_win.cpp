/*
 * Lists the calling thread's windows afresh on each call, either to count them or to move its
 * visible dialogs to the centre of a rectangle. A window property put on a dialog when it is moved
 * keeps later calls from moving it again.
 */
#include "commands/notify/message_dialogs_win.h"

#include "commands/notify/dialog_centring.h"

#include <vector>
#include <windows.h>

namespace vt {
namespace {

constexpr const wchar_t* kCentredMark = L"Vantrope.DialogCentred";

BOOL CALLBACK CollectWindow(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    // TRUE keeps the enumeration going; FALSE would end it after the first window.
    return TRUE;
}

std::vector<HWND> ThreadWindows() {
    std::vector<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool IsMessageDialog(HWND window) {
    // A longer class name is cut to 15 characters, which still cannot equal the six of "#32770".
    wchar_t name[16] = {};
    return ::GetClassNameW(window, name, 16) > 0 && ::lstrcmpW(name, L"#32770") == 0;
}

} // namespace

std::size_t CountThreadWindows() {
    return ThreadWindows().size();
}

std::size_t CentreNewMessageDialogs(const Rect& screen) {
    std::size_t centred = 0;
    for (HWND window : ThreadWindows()) {
        // A hidden dialog is passed over without being marked, so it is centred by a later call
        // once it shows.
        if (!::IsWindowVisible(window) || !IsMessageDialog(window) || ::GetPropW(window, kCentredMark))
            continue;
        ::SetPropW(window, kCentredMark, reinterpret_cast<HANDLE>(1));
        RECT r{};
        ::GetWindowRect(window, &r);
        const Point at = CentredOn(screen, {r.right - r.left, r.bottom - r.top});
        ::SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ++centred;
    }
    return centred;
}

} // namespace vt
