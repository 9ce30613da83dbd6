#include "tests/win/support/registry_access.h"

#include "tests/win/support/error_text.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

#include <stdexcept>

namespace vt::e2e {
namespace {

win32::UniqueHKey OpenKey(HKEY root, const std::wstring& key, REGSAM access) {
    win32::UniqueHKey out;
    if (RegOpenKeyExW(root, key.c_str(), 0, access, out.Put()) != ERROR_SUCCESS) out.Reset();
    return out;
}

win32::UniqueHKey CreateKey(HKEY root, const std::wstring& key) {
    win32::UniqueHKey out;
    LONG rc = RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, out.Put(), nullptr);
    if (rc != ERROR_SUCCESS)
        throw std::runtime_error("cannot create key " + win32::WideToUtf8(key) + ": " + ErrorText(rc));
    return out;
}

void SetValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const void* data,
              DWORD size) {
    win32::UniqueHKey k = CreateKey(root, key);
    LONG rc = RegSetValueExW(k.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    if (rc != ERROR_SUCCESS) {
        throw std::runtime_error("cannot write " + win32::WideToUtf8(key) + "\\" + win32::WideToUtf8(name) +
                                 ": " + ErrorText(rc));
    }
}

} // namespace

std::wstring PreferencesKeyPath(const std::wstring& exeFileName) {
    // Without a name this would be the parent of every engine's key, and deleting it would wipe them all.
    if (exeFileName.empty() || exeFileName.find(L'\\') != std::wstring::npos) {
        throw std::invalid_argument("not an executable file name: " + win32::WideToUtf8(exeFileName));
    }
    return L"Software\\Corvane\\W2\\" + exeFileName;
}

bool RegistryKeyExists(HKEY root, const std::wstring& key) {
    return static_cast<bool>(OpenKey(root, key, KEY_READ));
}

std::optional<DWORD> ReadRegistryDword(HKEY root, const std::wstring& key, const std::wstring& name) {
    win32::UniqueHKey k = OpenKey(root, key, KEY_READ);
    if (!k) return std::nullopt;
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExW(k.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::wstring> ReadRegistryString(HKEY root, const std::wstring& key, const std::wstring& name) {
    win32::UniqueHKey k = OpenKey(root, key, KEY_READ);
    if (!k) return std::nullopt;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(k.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegQueryValueExW(k.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                         &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The stored data may or may not end with a NUL; cut at the first one.
    text.resize(std::min<std::size_t>(bytes / sizeof(wchar_t), text.size()));
    if (std::size_t nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
    return text;
}

std::vector<std::wstring> RegistryValueNames(HKEY root, const std::wstring& key) {
    std::vector<std::wstring> names;
    win32::UniqueHKey k = OpenKey(root, key, KEY_READ);
    if (!k) return names;
    for (DWORD i = 0;; ++i) {
        std::wstring name(16384, L'\0'); // the longest value name the registry allows
        DWORD length = static_cast<DWORD>(name.size());
        if (RegEnumValueW(k.Get(), i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        name.resize(length);
        names.push_back(std::move(name));
    }
    return names;
}

void WriteRegistryDword(HKEY root, const std::wstring& key, const std::wstring& name, DWORD value) {
    SetValue(root, key, name, REG_DWORD, &value, sizeof value);
}

void WriteRegistryString(HKEY root, const std::wstring& key, const std::wstring& name,
                         const std::wstring& value) {
    SetValue(root, key, name, REG_SZ, value.c_str(),
             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void DeleteRegistryTree(HKEY root, const std::wstring& key) {
    if (key.empty()) throw std::invalid_argument("refusing to delete a registry root");
    // RegDeleteTreeW empties the key; RegDeleteKeyW then removes the key itself.
    RegDeleteTreeW(root, key.c_str());
    RegDeleteKeyW(root, key.c_str());
}

} // namespace vt::e2e
