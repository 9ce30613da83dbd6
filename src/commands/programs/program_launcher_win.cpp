#include "commands/programs/program_launcher_win.h"

#include "session/exe_appender_win.h"
#include "ui/unique_handle.h"

#include <windows.h>

namespace vt {

void Win32ProgramLauncher::Start(const std::string& commandLine) {
    std::wstring line = AnsiToWide(commandLine);
    if (line.empty()) return;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started))
        return;
    const ui::UniqueHandle process(started.hProcess);
    const ui::UniqueHandle thread(started.hThread);
}

} // namespace vt
