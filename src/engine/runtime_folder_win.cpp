/*
 * Carries out the folder steps on Win32 and keeps claimed mutexes open in a map under their names,
 * so a claim lasts until it is released, taken over or the object goes. Two free functions beside
 * the class find the temporary folder and create a folder with its parents. Paths arrive as ANSI
 * text and are widened for the calls.
 */
#include "engine/runtime_folder_win.h"

#include "win32/late_shell.h"
#include "win32/text.h"

#include <shellapi.h>
#include <windows.h>

namespace vt {

RuntimeFolderSystem::CreateResult Win32RuntimeFolderSystem::CreateFolder(const std::string& path) {
    if (::CreateDirectoryW(win32::AnsiToWide(path).c_str(), nullptr)) return CreateResult::Created;
    return ::GetLastError() == ERROR_ALREADY_EXISTS ? CreateResult::AlreadyExists : CreateResult::Failed;
}

bool Win32RuntimeFolderSystem::IsPlainFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(win32::AnsiToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool Win32RuntimeFolderSystem::ClaimMutex(const std::string& name) {
    ::SetLastError(ERROR_SUCCESS);
    win32::UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, win32::AnsiToWide(name).c_str()));
    // CreateMutexW gives a valid handle even when the mutex exists already; the last error tells
    // the two cases apart. Returning here closes the extra handle, so the other copy's claim is
    // not prolonged.
    if (!mutex || ::GetLastError() == ERROR_ALREADY_EXISTS) return false;
    mutexes_[name] = std::move(mutex);
    return true;
}

void Win32RuntimeFolderSystem::ReleaseMutex(const std::string& name) {
    mutexes_.erase(name);
}

// The handle moves out and its entry is erased, so a later ReleaseMutex of that name does nothing
// and the caller decides how long the claim lasts.
win32::UniqueHandle Win32RuntimeFolderSystem::TakeMutex(const std::string& name) {
    auto found = mutexes_.find(name);
    if (found == mutexes_.end()) return {};
    win32::UniqueHandle mutex = std::move(found->second);
    mutexes_.erase(found);
    return mutex;
}

bool Win32RuntimeFolderSystem::AllFilesFree(const std::string& path) {
    const std::wstring folder = win32::AnsiToWide(path);
    WIN32_FIND_DATAW found;
    win32::UniqueFindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!search) return true;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring full = folder + L"\\" + name;
        // The shell's delete would walk through a link into the folder it leads to.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return false;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!AllFilesFree(win32::WideToAnsi(full))) return false;
        } else {
            // Share mode 0 makes the open fail while someone else has the file open for reading or
            // writing. The handle closes again at the end of this block, so the file is tested,
            // not kept locked.
            win32::UniqueHandle file(::CreateFileW(full.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file) return false;
        }
    } while (::FindNextFileW(search.Get(), &found));
    return true;
}

bool Win32RuntimeFolderSystem::DeleteFolder(const std::string& path) {
    // The shell wants a list of paths, each ended by a NUL and the list by a second one.
    std::wstring list = win32::AnsiToWide(path);
    list.push_back(L'\0');
    list.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    // The operation can report 0 although part of it was aborted, so the flag is checked too.
    return late::SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
}

std::string SystemTempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    // 0 means failure, and a value above the buffer is the size needed; both end in an empty
    // string.
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    std::string path =
        length > 0 && length <= MAX_PATH ? win32::WideToAnsi(std::wstring(buffer, length)) : std::string();
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

bool CreateFolderWithParents(const std::string& path) {
    std::wstring wide = win32::AnsiToWide(path);
    while (!wide.empty() && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
    if (wide.empty()) return false;
    if (::CreateDirectoryW(wide.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) return true;
    if (::GetLastError() != ERROR_PATH_NOT_FOUND) return false;
    // With only "C:\a" present, "C:\a\b\c" fails with ERROR_PATH_NOT_FOUND; the recursion makes
    // "C:\a\b", and the last call then makes "c".
    const std::size_t cut = wide.find_last_of(L"\\/");
    if (cut == std::wstring::npos || !CreateFolderWithParents(win32::WideToAnsi(wide.substr(0, cut))))
        return false;
    return ::CreateDirectoryW(wide.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

} // namespace vt
