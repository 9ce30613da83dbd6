/*
 * Opens keys of the Windows registry and reads and writes their values through the single-byte
 * Win32 functions. OpenKey turns a root and a path into an open handle and moves it into a
 * Win32RegValueKey, whose methods then work on that one handle. The rights are fixed at opening,
 * so a key opened with Access::Read refuses writes. Refused opens, writes and reads come back as
 * nullptr, false or nullopt.
 */
#include "commands/registry_roots_win.h"

#include "win32/unique_handle.h"

#include <algorithm>
#include <string>
#include <vector>
#include <windows.h>

namespace vt {

namespace {

HKEY RootKey(RegRoot root) {
    switch (root) {
    case RegRoot::CurrentUser:
        return HKEY_CURRENT_USER;
    case RegRoot::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case RegRoot::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    }
    return HKEY_CURRENT_USER;
}

class Win32RegValueKey : public RegValueKey {
public:
    explicit Win32RegValueKey(win32::UniqueHKey key) : key_(std::move(key)) {}

    bool WriteText(std::string_view name, std::string_view text) override {
        // The copy supplies the terminating zero that a string_view need not have; size() + 1
        // stores it too, so "abc" takes 4 bytes.
        const std::string data(text);
        return RegSetValueExA(key_.Get(), std::string(name).c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(data.c_str()),
                              static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
    }

    bool WriteInteger(std::string_view name, std::int32_t value) override {
        // -1 is stored as 0xFFFFFFFF, and the cast in ReadInteger turns it back into -1.
        const DWORD data = static_cast<DWORD>(value);
        return RegSetValueExA(key_.Get(), std::string(name).c_str(), 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS;
    }

    void Flush() override { RegFlushKey(key_.Get()); }

    bool ValueExists(std::string_view name) override {
        // No output is asked for, so the type does not matter: a binary value exists here although
        // ReadText gives nullopt for it.
        return RegQueryValueExA(key_.Get(), std::string(name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
    }

    std::optional<std::string> ReadText(std::string_view name) override {
        const std::string valueName(name);
        // The value may grow between asking for its size and reading it; ask again then.
        for (int attempt = 0; attempt < 4; ++attempt) {
            DWORD type = 0;
            DWORD size = 0;
            if (RegQueryValueExA(key_.Get(), valueName.c_str(), nullptr, &type, nullptr, &size) !=
                ERROR_SUCCESS)
                return std::nullopt;
            if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
            // The extra byte keeps data() non-null for a value of size 0; with a null buffer the
            // call would only report the size.
            std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
            DWORD got = size;
            LONG result = RegQueryValueExA(key_.Get(), valueName.c_str(), nullptr, &type,
                                           reinterpret_cast<BYTE*>(buffer.data()), &got);
            if (result == ERROR_MORE_DATA) continue;
            // The type is checked again because the value may have been replaced since the first
            // query.
            if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
            std::string text(buffer.data(), std::min<std::size_t>(got, buffer.size()));
            // Stored texts end in one terminating zero, or none; cut at the first.
            if (std::size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
            return text;
        }
        return std::nullopt;
    }

    std::optional<std::int32_t> ReadInteger(std::string_view name) override {
        DWORD type = 0;
        DWORD data = 0;
        DWORD size = sizeof data;
        // Longer data fails the call with ERROR_MORE_DATA; the size check catches shorter data.
        if (RegQueryValueExA(key_.Get(), std::string(name).c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof data)
            return std::nullopt;
        return static_cast<std::int32_t>(data);
    }

private:
    win32::UniqueHKey key_;
};

} // namespace

std::unique_ptr<RegValueKey> Win32RegistryRoots::OpenKey(RegRoot root, std::string_view keyPath,
                                                         Access access) {
    // The copy is zero-terminated for the Win32 call. A path of separators alone ends up empty,
    // which means the root itself.
    std::string path(keyPath);
    // A leading separator names the same key below the root.
    while (!path.empty() && path.front() == '\\') path.erase(path.begin());
    win32::UniqueHKey key;
    // Creating also opens a key that is already there, and makes missing parent keys.
    LONG result = access == Access::Read
                      ? RegOpenKeyExA(RootKey(root), path.c_str(), 0, KEY_READ, key.Put())
                      : RegCreateKeyExA(RootKey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        KEY_READ | KEY_WRITE, nullptr, key.Put(), nullptr);
    if (result != ERROR_SUCCESS || !key) return nullptr;
    return std::make_unique<Win32RegValueKey>(std::move(key));
}

} // namespace vt
