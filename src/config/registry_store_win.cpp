/*
 * Reads and writes 32-bit values through the ANSI registry functions of Windows. Open turns a path
 * below the root into a handle and passes it to a Win32RegistryKey, whose UniqueHKey member closes
 * it on destruction. Open reports failure as nullptr; once a key is open, a missing value reads as
 * nullopt, while other read failures and refused writes throw RegistryError.
 */
#include "config/registry_store_win.h"

#include <string>

namespace vt {
namespace {

// Owns an open registry key.
class UniqueHKey {
public:
    explicit UniqueHKey(HKEY key) : key_(key) {}
    // A copy would close the same handle a second time.
    UniqueHKey(const UniqueHKey&) = delete;
    UniqueHKey& operator=(const UniqueHKey&) = delete;
    ~UniqueHKey() { RegCloseKey(key_); }
    HKEY get() const { return key_; }

private:
    HKEY key_;
};

class Win32RegistryKey : public RegistryKey {
public:
    explicit Win32RegistryKey(HKEY key) : key_(key) {}

    bool ValueExists(std::string_view name) override {
        std::string n(name);
        // Asks for neither type nor data, so a value of any type succeeds. Every failure, not just
        // a missing value, counts as absent.
        return RegQueryValueExA(key_.get(), n.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }

    std::optional<std::uint32_t> ReadDword(std::string_view name) override {
        std::string n(name);
        DWORD type = 0;
        DWORD size = 0;
        // The first call fetches only type and size, so a text value is rejected before anything
        // is read into the four-byte buffer.
        LONG status = RegQueryValueExA(key_.get(), n.c_str(), nullptr, &type, nullptr, &size);
        if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
        if (status != ERROR_SUCCESS) throw RegistryError("Failed to get data for '" + n + "'");
        if (type != REG_DWORD || size != sizeof(DWORD)) throw RegistryError(InvalidDataTypeMessage(name));
        DWORD value = 0;
        size = sizeof value;
        status =
            RegQueryValueExA(key_.get(), n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        // The value may be deleted or replaced between the two calls, so its presence, type and
        // size are checked again.
        if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
        if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
            throw RegistryError(InvalidDataTypeMessage(name));
        return value;
    }

    void WriteDword(std::string_view name, std::uint32_t value) override {
        std::string n(name);
        DWORD data = value;
        if (RegSetValueExA(key_.get(), n.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                           sizeof data) != ERROR_SUCCESS)
            throw RegistryError("Failed to set data for '" + n + "'");
    }

private:
    UniqueHKey key_;
};

} // namespace

std::unique_ptr<RegistryKey> Win32RegistryStore::Open(std::string_view path, OpenMode mode) {
    std::string p(path);
    HKEY key = nullptr;
    LONG status;
    if (mode == OpenMode::CreateIfMissing) {
        status = RegCreateKeyExA(root_, p.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                 nullptr, &key, nullptr);
    } else {
        status = RegOpenKeyExA(root_, p.c_str(), 0, KEY_READ | KEY_WRITE, &key);
        // A key that may be read but not written still opens this way; WriteDword on it then
        // throws.
        if (status == ERROR_ACCESS_DENIED) status = RegOpenKeyExA(root_, p.c_str(), 0, KEY_READ, &key);
    }
    if (status != ERROR_SUCCESS) return nullptr;
    return std::make_unique<Win32RegistryKey>(key);
}

} // namespace vt
