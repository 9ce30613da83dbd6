/*
 * Turns the executable's path into a value name and a quoted command, then sets or deletes that
 * value under the current user's Run key. Both directions derive the name alike, so turning off
 * finds what turning on wrote.
 */
#include "window/tray/run_at_startup_win.h"

#include "win32/text.h"
#include "win32/unique_handle.h"
#include "window/tray/executable_names.h"

#include <windows.h>

namespace vt {

bool SetRunAtStartup(bool on, const std::wstring& executablePath) {
    std::wstring lower = executablePath;
    if (!lower.empty()) ::CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    const RunAtStartupEntry entry = RunAtStartupEntryFor(win32::AsUtf16(lower));
    const std::wstring name = win32::ToWide(entry.valueName);
    const std::wstring keyPath = win32::ToWide(kRunKeyPath);

    win32::UniqueHKey key;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                          key.Put(), nullptr) != ERROR_SUCCESS)
        return false;
    if (!on) {
        const LSTATUS status = ::RegDeleteValueW(key.Get(), name.c_str());
        // A missing value counts as success, since the entry is gone either way.
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    const std::wstring data = win32::ToWide(entry.data);
    // The size is in bytes and includes the closing null: 12 characters give 26.
    return ::RegSetValueExW(key.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                            static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

} // namespace vt
