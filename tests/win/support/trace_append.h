#pragma once

#include <string_view>
#include <windows.h>

namespace vt::e2e {

// For the test doubles that run inside another program: appends text to the file named by that
// program's environment variable; nothing when the variable is not set or the file cannot be opened.
// The file stays readable (and deletable) by the test meanwhile.
inline void AppendToTraceNamedBy(const wchar_t* variable, std::string_view text) {
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(variable, path, MAX_PATH)) return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace vt::e2e
