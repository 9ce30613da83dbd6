// Self-registration of the control's class and its ProgID.
#include "standin/player/module_state.h"
#include "standin/player/player_guids.h"
#include "win32/module_path.h"
#include "win32/unique_handle.h"

#include <olectl.h>
#include <string>

namespace standin {

namespace {

// Writes a string value under HKEY_CLASSES_ROOT\path; an empty name sets the key's default value.
LSTATUS SetString(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    // The key object gives up the registry key when it leaves scope, so neither return below needs
    // its own close.
    vt::win32::UniqueHKey key;
    // This opens the key when it exists and otherwise creates it along with any missing parents.
    // The callers' values can therefore be written in any order, and registering twice simply
    // overwrites them.
    LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_WRITE, nullptr, key.Put(), nullptr);
    if (status != ERROR_SUCCESS) return status;
    // The size is in bytes and includes the terminating null, as REG_SZ data expects: "Apartment"
    // has 9 characters, so (9 + 1) * 2 = 20 bytes are stored.
    return RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

} // namespace

} // namespace standin

// Builds the whole table of keys and values first, then writes it row by row through SetString.
// The first failed write ends the registration with SELFREG_E_CLASS, and rows written before it
// stay in the registry.
extern "C" HRESULT WINAPI DllRegisterServer() {
    using namespace standin;
    // Building the strings can throw on lack of memory, and no C++ exception may cross this C
    // entry point into the caller.
    try {
        const std::wstring module = vt::win32::ModulePath(ModuleInstance());
        // COM loads the server from the path stored under InprocServer32, so without one nothing
        // is written at all.
        if (module.empty()) return SELFREG_E_CLASS;
        const std::wstring clsidKey = std::wstring(L"CLSID\\") + kPlayerClsidText;
        const std::wstring progId = kPlayerProgId;
        const struct {
            std::wstring path;
            const wchar_t* name;
            std::wstring value;
        } values[] = {
            {clsidKey, L"", L"Shockwave Flash stand-in player"},
            {clsidKey + L"\\InprocServer32", L"", module},
            {clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
            {clsidKey + L"\\ProgID", L"", progId},
            {clsidKey + L"\\VersionIndependentProgID", L"", progId},
            {clsidKey + L"\\Control", L"", L""},
            {clsidKey + L"\\MiscStatus", L"", L"0"},
            {progId, L"", L"Shockwave Flash stand-in player"},
            {progId + L"\\CLSID", L"", kPlayerClsidText},
        };
        for (const auto& v : values)
            if (SetString(v.path, v.name, v.value) != ERROR_SUCCESS) return SELFREG_E_CLASS;
        return S_OK;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
    using namespace standin;
    try {
        const std::wstring clsidKey = std::wstring(L"CLSID\\") + kPlayerClsidText;
        // Both trees are deleted before either status is looked at, so a failure on the CLSID does
        // not leave the ProgID behind.
        const LSTATUS a = RegDeleteTreeW(HKEY_CLASSES_ROOT, clsidKey.c_str());
        const LSTATUS b = RegDeleteTreeW(HKEY_CLASSES_ROOT, kPlayerProgId);
        // A key that is already gone counts as removed, which lets a repeated unregistration
        // succeed.
        auto ok = [](LSTATUS s) { return s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND; };
        return ok(a) && ok(b) ? S_OK : SELFREG_E_CLASS;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}
