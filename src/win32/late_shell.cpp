/*
 * Forwards shell calls to shell32 through pointers looked up at each function's first call and
 * kept, found or not, in local statics. When a function is missing, each wrapper reports it in
 * that function's own style: zero, an error code, a failed HRESULT, or FALSE with the thread's
 * last error set by Missing.
 */
#include "win32/late_shell.h"

#include "win32/late_library.h"

namespace vt::late {

namespace {

using win32::LateFunction;
using win32::LateLibrary;

template <typename Function> Function Shell(const char* name) {
    return LateFunction<Function>(LateLibrary::Shell32, name);
}

// For the functions whose callers read GetLastError after FALSE; without this they would see the
// error of some earlier call.
BOOL Missing() {
    ::SetLastError(ERROR_PROC_NOT_FOUND);
    return FALSE;
}

} // namespace

UINT_PTR SHAppBarMessage(DWORD message, APPBARDATA* data) {
    static const auto function = Shell<decltype(&::SHAppBarMessage)>("SHAppBarMessage");
    return function ? function(message, data) : 0;
}

int SHFileOperationW(SHFILEOPSTRUCTW* operation) {
    static const auto function = Shell<decltype(&::SHFileOperationW)>("SHFileOperationW");
    // Zero means success here, so the error code itself is the failure result.
    return function ? function(operation) : ERROR_PROC_NOT_FOUND;
}

HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path) {
    static const auto function = Shell<decltype(&::SHGetFolderPathW)>("SHGetFolderPathW");
    // The macro turns error 127 into 0x8007007F, which FAILED recognizes; the bare code would
    // count as success.
    return function ? function(owner, folder, token, flags, path) : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
}

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE list, LPSTR path) {
    static const auto function = Shell<decltype(&::SHGetPathFromIDListA)>("SHGetPathFromIDListA");
    return function ? function(list, path) : Missing();
}

HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, PIDLIST_ABSOLUTE* list) {
    static const auto function = Shell<decltype(&::SHGetSpecialFolderLocation)>("SHGetSpecialFolderLocation");
    if (!function) {
        // Cleared so that a caller which frees the list regardless of the result does not free an
        // uninitialized pointer.
        if (list) *list = nullptr;
        return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    }
    return function(owner, folder, list);
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    static const auto function = Shell<decltype(&::ShellExecuteExA)>("ShellExecuteExA");
    return function ? function(info) : Missing();
}

BOOL Shell_NotifyIconW(DWORD message, NOTIFYICONDATAW* data) {
    static const auto function = Shell<decltype(&::Shell_NotifyIconW)>("Shell_NotifyIconW");
    return function ? function(message, data) : Missing();
}

} // namespace vt::late
