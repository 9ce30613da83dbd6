#pragma once

// The shell's functions, called through shell32 loaded at its first use (late_library.h). Same names,
// parameters and results as the system's functions; a function the system lacks fails with its usual
// failure value.
#include <windows.h>
// clang-format off
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

namespace vt::late {

UINT_PTR SHAppBarMessage(DWORD message, APPBARDATA* data);
int SHFileOperationW(SHFILEOPSTRUCTW* operation);
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path);
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, PIDLIST_ABSOLUTE* list);
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data);

} // namespace vt::late
