#include "tests/win/support/tray_probe.h"

// clang-format off
#include <windows.h>
#include <shellapi.h> // needs the types of windows.h
// clang-format on

namespace vt::e2e {

bool TrayIconShown(HWND window, UINT id) {
    NOTIFYICONDATAW probe{};
    probe.cbSize = NOTIFYICONDATAW_V2_SIZE;
    probe.hWnd = window;
    probe.uID = id;
    return Shell_NotifyIconW(NIM_MODIFY, &probe) != FALSE;
}

} // namespace vt::e2e
