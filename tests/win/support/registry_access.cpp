/*
 * Reads, writes and deletes registry data for tests, opening the key anew for each read or write.
 * Reads go through OpenKey and turn a failure into an empty result, while writes go through
 * SetValue, which creates the key and throws with its name and the system's error text. Deletions
 * ignore what the system returns. DeletedAtRestart is a read as well, but has to take apart a list
 * of name pairs.
 */
#include "tests/win/support/registry_access.h"

#include "tests/win/support/error_text.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

#include <stdexcept>

namespace vt::e2e {
namespace {

win32::UniqueHKey OpenKey(HKEY root, const std::wstring& key, REGSAM access) {
    win32::UniqueHKey out;
    // The error code is dropped here, so to callers a missing key and a denied one look alike: an
    // empty handle.
    if (RegOpenKeyExW(root, key.c_str(), 0, access, out.Put()) != ERROR_SUCCESS) out.Reset();
    return out;
}

win32::UniqueHKey CreateKey(HKEY root, const std::wstring& key) {
    win32::UniqueHKey out;
    // Creates missing parent keys too, and opens a key that is already there with its values kept.
    LONG rc = RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, out.Put(), nullptr);
    if (rc != ERROR_SUCCESS)
        throw std::runtime_error("cannot create key " + win32::WideToUtf8(key) + ": " + ErrorText(rc));
    return out;
}

void SetValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const void* data,
              DWORD size) {
    win32::UniqueHKey k = CreateKey(root, key);
    // size counts bytes, not characters, and for a string it includes the terminating NUL.
    LONG rc = RegSetValueExW(k.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    if (rc != ERROR_SUCCESS) {
        throw std::runtime_error("cannot write " + win32::WideToUtf8(key) + "\\" + win32::WideToUtf8(name) +
                                 ": " + ErrorText(rc));
    }
}

} // namespace

// A backslash is refused because it would lead to a deeper key: "a\b.exe" would name b.exe below
// a.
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
    // size goes in as the room in value and comes back as the stored length. Type and length are
    // both checked, so four bytes of REG_BINARY do not pass for a number.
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
    // The first query passes no buffer and so learns only the type and the length in bytes.
    // REG_EXPAND_SZ text is returned with its %names% unexpanded.
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(k.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    // One character more than the stored data needs. "abc" stored with its NUL has size 8, so text
    // gets 5 characters; the second query sets bytes to 8, text shrinks to 4 and the cut at the
    // NUL leaves 3.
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
        // Goes in as the buffer size and comes back as the name's length without the NUL, so it
        // must be set again for each value.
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
    // The + 1 counts the NUL that c_str() supplies: "ab" is written as 6 bytes.
    SetValue(root, key, name, REG_SZ, value.c_str(),
             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void DeleteRegistryTree(HKEY root, const std::wstring& key) {
    if (key.empty()) throw std::invalid_argument("refusing to delete a registry root");
    // RegDeleteTreeW empties the key; RegDeleteKeyW then removes the key itself.
    RegDeleteTreeW(root, key.c_str());
    RegDeleteKeyW(root, key.c_str());
}

void DeleteRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    RegDeleteKeyValueW(root, key.c_str(), name.c_str());
}

bool DeletedAtRestart(const std::filesystem::path& file) {
    win32::UniqueHKey key =
        OpenKey(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager", KEY_QUERY_VALUE);
    if (!key) return false;
    DWORD type = 0, size = 0;
    const wchar_t* name = L"PendingFileRenameOperations";
    if (RegQueryValueExW(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ)
        return false;
    std::wstring text(size / sizeof(wchar_t) + 2, L'\0');
    if (RegQueryValueExW(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    // Pairs of names: the file as "\??\" + path, then the new name, empty for a deletion.
    std::vector<std::wstring> names;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(L'\0', start);
        names.push_back(text.substr(start, end - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    const std::wstring wanted = L"\\??\\" + file.wstring();
    // Steps by two so that only the old name of a pair is compared, never a rename's target; i + 1
    // keeps an odd name at the end out.
    for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
        if (names[i + 1].empty() &&
            CompareStringOrdinal(names[i].c_str(), -1, wanted.c_str(), -1, TRUE) == CSTR_EQUAL)
            return true;
    }
    return false;
}

} // namespace vt::e2e
