/*
 * Turns a Win32 error code into one line, with the bare number when the system has no text for it.
 */
#include "tests/win/support/error_text.h"

#include "win32/text.h"

#include <windows.h>

namespace vt::e2e {

std::string ErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n ? std::wstring(buffer, n) : std::wstring();
    if (buffer) LocalFree(buffer);
    // System messages end in a line break, which would split the failure message they are put
    // into.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return "error " + std::to_string(code) + (text.empty() ? "" : " (" + win32::WideToUtf8(text) + ")");
}

} // namespace vt::e2e
