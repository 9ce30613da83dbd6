#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vt {

// A registry operation that failed: a value of the wrong type, or a write the system refused.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of the error raised when a value exists with another type than the one asked for.
std::string InvalidDataTypeMessage(std::string_view valueName);

// One open registry key. Closing happens when the object goes away.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;

    // Whether a value of that name exists, whatever its type.
    virtual bool ValueExists(std::string_view name) = 0;
    // The value as a 32-bit integer; nullopt when it does not exist. A value of another type throws
    // RegistryError with InvalidDataTypeMessage(name).
    virtual std::optional<std::uint32_t> ReadDword(std::string_view name) = 0;
    // Writes a 32-bit integer value; throws RegistryError when the system refuses.
    virtual void WriteDword(std::string_view name, std::uint32_t value) = 0;
};

// The keys below one registry root (the engine uses the current user's).
class RegistryStore {
public:
    virtual ~RegistryStore() = default;

    enum class OpenMode { Existing, CreateIfMissing };
    // The key at path (sub-keys separated by "\"), or nullptr when it does not exist (Existing) or can
    // be neither opened nor created (CreateIfMissing).
    virtual std::unique_ptr<RegistryKey> Open(std::string_view path, OpenMode mode) = 0;
};

} // namespace vt
