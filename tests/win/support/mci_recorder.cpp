#include "tests/win/support/mci_recorder.h"

#include "win32/module_path.h"
#include "win32/unique_handle.h"

#include <stdexcept>
#include <vector>
#include <windows.h>

namespace vt::e2e {
namespace {

constexpr const wchar_t* kDeviceType = L"vtrecorder";

void WriteString(const wchar_t* keyPath, const wchar_t* name, const std::wstring& value) {
    win32::UniqueHKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(),
                        nullptr) != ERROR_SUCCESS ||
        RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
        throw std::runtime_error("cannot register the recording media device");
}

} // namespace

void InstallMciRecorder() {
    WriteString(L"Software\\Microsoft\\Windows NT\\CurrentVersion\\MCI Extensions",
                kRecordedAudioExtension + 1, kDeviceType);
    // The driver's name ends at its first blank, so the path goes in its short form.
    const std::wstring path =
        (std::filesystem::path(win32::ModulePath()).parent_path() / L"vt_mci_recorder.dll").wstring();
    std::vector<wchar_t> shortPath(MAX_PATH);
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), MAX_PATH);
    const std::wstring driver =
        length > 0 && length < MAX_PATH ? std::wstring(shortPath.data(), length) : path;
    // The device lists of the NT family, and the one Wine reads.
    WriteString(L"Software\\Microsoft\\Windows NT\\CurrentVersion\\MCI32", kDeviceType, driver);
    WriteString(L"Software\\Microsoft\\Windows NT\\CurrentVersion\\MCI", kDeviceType, driver);
}

} // namespace vt::e2e
