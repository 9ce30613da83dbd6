#include "commands/programs/wtools_files_win.h"

#include "win32/text.h"
#include "win32/unique_handle.h"

#include <windows.h>

namespace vt {

std::optional<std::string> Win32WToolsFileSystem::ReadWholeFile(const std::string& path) {
    const win32::UniqueHandle file(::CreateFileW(win32::AnsiToWide(path).c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        !::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return std::nullopt;
    bytes.resize(read);
    return bytes;
}

bool Win32WToolsFileSystem::CopyReplacing(const std::string& from, const std::string& to) {
    return ::CopyFileW(win32::AnsiToWide(from).c_str(), win32::AnsiToWide(to).c_str(), FALSE) != FALSE;
}

WToolsFileSystem::DeleteResult Win32WToolsFileSystem::Delete(const std::string& path) {
    if (::DeleteFileW(win32::AnsiToWide(path).c_str())) return DeleteResult::Deleted;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? DeleteResult::Missing
                                                                          : DeleteResult::Failed;
}

void Win32WToolsFileSystem::RemoveFolder(const std::string& path) {
    ::RemoveDirectoryW(win32::AnsiToWide(path).c_str());
}

void Win32WToolsFileSystem::Pause(std::chrono::milliseconds duration) {
    ::Sleep(static_cast<DWORD>(duration.count()));
}

} // namespace vt
