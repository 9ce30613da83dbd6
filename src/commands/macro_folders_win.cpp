#include "commands/macro_folders_win.h"

#include <memory>
#include <objbase.h>
#include <shlobj.h>
#include <vector>
#include <windows.h>

namespace vt {

namespace {

struct ItemListFree {
    void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};

std::string SpecialFolder(int csidl) {
    ITEMIDLIST* raw = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &raw)) || !raw) return {};
    std::unique_ptr<ITEMIDLIST, ItemListFree> list(raw);
    char path[MAX_PATH + 1] = {};
    if (!SHGetPathFromIDListA(list.get(), path)) return {};
    return path;
}

} // namespace

std::string Win32MacroFolders::ExecutablePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::string(buffer.data(), length);
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string Win32MacroFolders::DocumentsFolder() {
    return SpecialFolder(CSIDL_PERSONAL);
}
std::string Win32MacroFolders::AppDataFolder() {
    return SpecialFolder(CSIDL_APPDATA);
}

std::string Win32MacroFolders::RuntimeFolder() {
    std::lock_guard guard(lock_);
    return runtimeFolder_;
}

void Win32MacroFolders::SetRuntimeFolder(std::string folder) {
    std::lock_guard guard(lock_);
    runtimeFolder_ = std::move(folder);
}

std::string Win32MacroFolders::FirstCdromDrive() {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const char root[] = {letter, ':', '\\', '\0'};
        if (GetDriveTypeA(root) == DRIVE_CDROM) return std::string{letter, ':'};
    }
    return {};
}

} // namespace vt
