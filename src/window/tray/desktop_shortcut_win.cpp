/*
 * Finds the user's desktop folder and makes or deletes a shell link at a given path. A file's
 * attributes serve as the test for its existence throughout.
 */
#include "window/tray/desktop_shortcut_win.h"

#include "base/com_ptr.h"
#include "win32/late_com.h"
#include "win32/late_shell.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

namespace vt {

std::optional<std::wstring> DesktopFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(late::SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::nullopt;
    if (path[0] == L'\0' || ::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return std::wstring(path);
}

bool CreateDesktopShortcut(const std::wstring& shortcutPath, const std::wstring& target,
                           const std::wstring& description) {
    // A file already there counts as success and stays untouched, even if it starts another
    // target.
    if (::GetFileAttributesW(shortcutPath.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    ComPtr<IShellLinkW> link;
    if (FAILED(late::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      link.PutVoid())))
        return false;
    if (FAILED(link->SetPath(target.c_str())) || FAILED(link->SetDescription(description.c_str())))
        return false;
    // The link object writes itself to disk through its second interface, so the target and
    // description must be set before Save.
    ComPtr<IPersistFile> file = link.As<IPersistFile>(IID_IPersistFile);
    return file && SUCCEEDED(file->Save(shortcutPath.c_str(), TRUE));
}

void DeleteDesktopShortcut(const std::wstring& shortcutPath) {
    if (::GetFileAttributesW(shortcutPath.c_str()) != INVALID_FILE_ATTRIBUTES)
        ::DeleteFileW(shortcutPath.c_str());
}

} // namespace vt
