/*
 * Starts one process from a command line and lets go of it at once.
 */
#include "commands/programs/program_launcher_win.h"

#include "win32/text.h"
#include "win32/unique_handle.h"

#include <windows.h>

namespace vt {

void Win32ProgramLauncher::Start(const std::string& commandLine) {
    std::wstring line = win32::AnsiToWide(commandLine);
    if (line.empty()) return;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the system ignores wShowWindow.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started))
        return;
    // Owned just to be closed; the program runs on.
    const win32::UniqueHandle process(started.hProcess);
    const win32::UniqueHandle thread(started.hThread);
}

} // namespace vt
