/*
 * Puts the tray icon into the notification area, changes it and takes it out again through one
 * shell call. Add keeps the window and icon handle it succeeded with, and Modify and Remove reuse
 * them, since the shell identifies the icon by window and id together. Both do nothing until an
 * Add has succeeded.
 */
#include "window/tray/tray_icon_win.h"

#include "win32/late_shell.h"

#include <algorithm>
#include <shellapi.h>

namespace vt {
namespace {

// The record with the balloon members, in the size the shell has known since it had balloons.
NOTIFYICONDATAW ShellRecord(HWND window, HICON icon, const TrayIconRecord& record) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = window;
    data.uID = TrayIconRecord::kIconId;
    data.uFlags = record.flags;
    data.uCallbackMessage = TrayIconRecord::kCallbackMessage;
    data.hIcon = icon;
    const auto copy = [](const std::u16string& text, wchar_t* field, std::size_t size) {
        // One place is kept for the terminator: the 128-character tip field takes at most 127
        // characters, so a longer text is cut instead of running over the array.
        const std::size_t n = std::min(text.size(), size - 1);
        std::copy_n(text.begin(), n, field);
        field[n] = L'\0';
    };
    copy(record.tip, data.szTip, std::size(data.szTip));
    copy(record.info, data.szInfo, std::size(data.szInfo));
    copy(record.infoTitle, data.szInfoTitle, std::size(data.szInfoTitle));
    data.uTimeout = record.timeoutMs;
    data.dwInfoFlags = record.infoFlags;
    return data;
}

} // namespace

bool TrayIcon::Add(HWND window, HICON icon, const TrayIconRecord& record) {
    Remove();
    NOTIFYICONDATAW data = ShellRecord(window, icon, record);
    added_ = late::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    if (added_) {
        window_ = window;
        icon_ = icon;
    }
    return added_;
}

void TrayIcon::Remove() {
    if (!added_) return;
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = window_;
    data.uID = TrayIconRecord::kIconId;
    late::Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
}

bool TrayIcon::Modify(const TrayIconRecord& record) {
    if (!added_) return false;
    // The whole record is filled in, but uFlags decides which members the shell applies.
    NOTIFYICONDATAW data = ShellRecord(window_, icon_, record);
    return late::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

} // namespace vt
