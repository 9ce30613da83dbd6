/*
 * Claims a new folder below the system's temporary folder and deletes it with the object that owns
 * it. CreateDirectoryW fails for a name that is taken, so checking and claiming are one step even
 * between processes. The destructor tries for about a second, 20 times 50 ms, and then gives up
 * silently.
 */
#include "tests/win/support/temp_folder.h"

#include "tests/win/support/error_text.h"
#include "win32/text.h"

#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <windows.h>

namespace vt::e2e {

std::filesystem::path SystemTempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    // On success n is the length without the NUL; when the buffer is too small it is the size
    // needed, hence the upper test.
    if (n == 0 || n > MAX_PATH) throw std::runtime_error("no temporary folder: " + ErrorText(GetLastError()));
    return std::filesystem::path(std::wstring(buffer, n));
}

TempFolder::TempFolder(const std::wstring& prefix) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path base = SystemTempFolder();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Process 812, counter 0 and tick count 1234567 give "vt_e2e_812_0_34567" for the default
        // prefix.
        std::wstring name = prefix + L"_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                            std::to_wstring(counter.fetch_add(1)) + L"_" +
                            std::to_wstring(GetTickCount() % 100000);
        std::filesystem::path candidate = base / name;
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        // Only a taken name leads to another attempt, with the next counter value.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            throw std::runtime_error("cannot create " + win32::WideToUtf8(candidate.wstring()) + ": " +
                                     ErrorText(GetLastError()));
        }
    }
    throw std::runtime_error("no free temporary folder name");
}

TempFolder::~TempFolder() {
    // A process that has just ended may still hold its files for a moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        if (!error && !std::filesystem::exists(path_, error)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace vt::e2e
