/*
 * Supplies folder and drive paths as narrow strings, asking Windows on each call except for the
 * runtime folder, which is a stored value guarded by a lock. A lookup that fails gives an empty
 * string, so callers must test for that before building a path.
 */
#include "commands/macro_folders_win.h"

#include "win32/late_com.h"
#include "win32/late_shell.h"
#include "win32/module_path.h"
#include "win32/text.h"

#include <memory>
#include <objbase.h>
#include <shlobj.h>
#include <vector>
#include <windows.h>

namespace vt {

namespace {

// The shell allocates the item list with the COM task allocator, so it must be released there and
// not with delete.
struct ItemListFree {
    void operator()(ITEMIDLIST* list) const { late::CoTaskMemFree(list); }
};

std::string SpecialFolder(int csidl) {
    ITEMIDLIST* raw = nullptr;
    if (FAILED(late::SHGetSpecialFolderLocation(nullptr, csidl, &raw)) || !raw) return {};
    std::unique_ptr<ITEMIDLIST, ItemListFree> list(raw);
    char path[MAX_PATH + 1] = {};
    if (!late::SHGetPathFromIDListA(list.get(), path)) return {};
    return path;
}

} // namespace

std::string Win32MacroFolders::ExecutablePath() {
    return win32::WideToAnsi(win32::ModulePath());
}

std::string Win32MacroFolders::DocumentsFolder() {
    return SpecialFolder(CSIDL_PERSONAL);
}
std::string Win32MacroFolders::AppDataFolder() {
    return SpecialFolder(CSIDL_APPDATA);
}

std::string Win32MacroFolders::RuntimeFolder() {
    // The copy to return is made while the lock is held, so a concurrent SetRuntimeFolder cannot
    // change the string midway.
    std::lock_guard guard(lock_);
    return runtimeFolder_;
}

void Win32MacroFolders::SetRuntimeFolder(std::string folder) {
    std::lock_guard guard(lock_);
    runtimeFolder_ = std::move(folder);
}

std::string Win32MacroFolders::FirstCdromDrive() {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        // The drive query takes a root with its backslash, such as "d:\", but the result is
        // returned without it, as "d:".
        const char root[] = {letter, ':', '\\', '\0'};
        if (GetDriveTypeA(root) == DRIVE_CDROM) return std::string{letter, ':'};
    }
    return {};
}

} // namespace vt
