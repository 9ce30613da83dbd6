#pragma once

#include "commands/reg_value_path.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// One key opened by the registry commands; closed when the object goes away.
class RegValueKey {
public:
    virtual ~RegValueKey() = default;
    // false when the system refused.
    virtual bool WriteText(std::string_view name, std::string_view text) = 0;
    virtual bool WriteInteger(std::string_view name, std::int32_t value) = 0;
    // Makes the key's changes durable now.
    virtual void Flush() = 0;
    virtual bool ValueExists(std::string_view name) = 0;
    // nullopt when the value is missing or of another type.
    virtual std::optional<std::string> ReadText(std::string_view name) = 0;
    virtual std::optional<std::int32_t> ReadInteger(std::string_view name) = 0;
};

// The three registry roots the movie may name; the Win32 side uses the system registry.
class RegistryRoots {
public:
    virtual ~RegistryRoots() = default;
    enum class Access { Read, WriteCreate };
    // The key at keyPath below root (an empty path is the root itself), or nullptr when it cannot be
    // opened (Read) or neither opened nor created (WriteCreate).
    virtual std::unique_ptr<RegValueKey> OpenKey(RegRoot root, std::string_view keyPath, Access access) = 0;
};

} // namespace vt
