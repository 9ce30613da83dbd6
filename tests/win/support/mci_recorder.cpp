#include "tests/win/support/mci_recorder.h"

#include "ui/unique_handle.h"

#include <stdexcept>
#include <vector>
#include <windows.h>

namespace vt::e2e {
namespace {

constexpr const wchar_t* kDeviceType = L"vtrecorder";

std::filesystem::path ProgramFolder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
        buffer.resize(buffer.size() * 2);
    }
}

void WriteString(const wchar_t* keyPath, const wchar_t* name, const std::wstring& value) {
    ui::UniqueHKey key;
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
    const std::wstring path = (ProgramFolder() / L"vt_mci_recorder.dll").wstring();
    std::vector<wchar_t> shortPath(MAX_PATH);
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), MAX_PATH);
    const std::wstring driver =
        length > 0 && length < MAX_PATH ? std::wstring(shortPath.data(), length) : path;
    // The device lists of the NT family, and the one Wine reads.
    WriteString(L"Software\\Microsoft\\Windows NT\\CurrentVersion\\MCI32", kDeviceType, driver);
    WriteString(L"Software\\Microsoft\\Windows NT\\CurrentVersion\\MCI", kDeviceType, driver);
}

} // namespace vt::e2e
