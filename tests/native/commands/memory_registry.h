#pragma once

#include "commands/registry_roots.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace vt::testing {

// A registry in memory for the registry commands. Keys and value names compare without regard to ASCII
// case. Every write and flush is appended to the log as one line: "text ROOT\key|name=value",
// "int ROOT\key|name=value", "flush ROOT\key".
class MemoryRegistry : public RegistryRoots {
public:
    using Value = std::variant<std::string, std::int32_t>;
    struct Key {
        std::string path; // as first created
        std::map<std::string, Value> values;
    };

    explicit MemoryRegistry(std::vector<std::string>& log) : log_(log) {}

    std::unique_ptr<RegValueKey> OpenKey(RegRoot root, std::string_view keyPath, Access access) override;

    void Set(RegRoot root, std::string_view keyPath, std::string_view name, Value value);
    const Value* Get(RegRoot root, std::string_view keyPath, std::string_view name) const;
    bool refuseWrites = false;

private:
    friend class MemoryRegKey;
    static std::string Id(RegRoot root, std::string_view keyPath);
    std::map<std::string, Key> keys_;
    std::vector<std::string>& log_;
};

} // namespace vt::testing
