/*
 * Turns each file operation into a system or helper call on an ANSI path and reduces failures to
 * what the callers act on.
 */
#include "commands/programs/wtools_files_win.h"

#include "win32/small_file.h"
#include "win32/text.h"

#include <windows.h>

namespace vt {

std::optional<std::string> Win32WToolsFileSystem::ReadWholeFile(const std::string& path) {
    return win32::ReadSmallFile(path, 0x7FFFFFFF);
}

bool Win32WToolsFileSystem::CopyReplacing(const std::string& from, const std::string& to) {
    // FALSE lets the copy overwrite an existing file.
    return ::CopyFileW(win32::AnsiToWide(from).c_str(), win32::AnsiToWide(to).c_str(), FALSE) != FALSE;
}

WToolsFileSystem::DeleteResult Win32WToolsFileSystem::Delete(const std::string& path) {
    if (::DeleteFileW(win32::AnsiToWide(path).c_str())) return DeleteResult::Deleted;
    const DWORD error = ::GetLastError();
    // A missing file or a missing folder on its path leaves nothing to delete, so the retries
    // stop; other errors, such as a file in use, are worth another try.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? DeleteResult::Missing
                                                                          : DeleteResult::Failed;
}

// RemoveDirectoryW refuses a folder that still holds something, so leftover files keep it in
// place.
void Win32WToolsFileSystem::RemoveFolder(const std::string& path) {
    ::RemoveDirectoryW(win32::AnsiToWide(path).c_str());
}

void Win32WToolsFileSystem::Pause(std::chrono::milliseconds duration) {
    ::Sleep(static_cast<DWORD>(duration.count()));
}

} // namespace vt
