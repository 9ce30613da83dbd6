/*
 * Keeps registry keys and values in nested maps so that commands can be tested without the Windows
 * registry. OpenKey hands out a MemoryRegKey that works directly on the registry's own Key and
 * appends writes and flushes to the shared log. Set and Get reach the same maps without logging,
 * which lets a test prepare and inspect values without disturbing the log.
 */
#include "memory_registry.h"

#include "commands/command_text.h"

namespace vt::testing {

namespace {

const char* RootName(RegRoot root) {
    switch (root) {
    case RegRoot::CurrentUser:
        return "HKCU";
    case RegRoot::LocalMachine:
        return "HKLM";
    case RegRoot::ClassesRoot:
        return "HKCR";
    }
    return "?";
}

} // namespace

// Holds references to the registry and to one of its keys, so it must not outlive the registry.
// Adding other keys is harmless, since std::map does not move its elements on insertion.
class MemoryRegKey : public RegValueKey {
public:
    MemoryRegKey(MemoryRegistry& registry, MemoryRegistry::Key& key, std::string id)
        : registry_(registry), key_(key), id_(std::move(id)) {}

    bool WriteText(std::string_view name, std::string_view text) override {
        // A refused write returns before both the map and the log are touched.
        if (registry_.refuseWrites) return false;
        // The map key is lower-cased, while the log line keeps the caller's spelling. An earlier
        // value of either type is replaced.
        key_.values[AsciiLower(name)] = std::string(text);
        registry_.log_.push_back("text " + id_ + "|" + std::string(name) + "=" + std::string(text));
        return true;
    }
    bool WriteInteger(std::string_view name, std::int32_t value) override {
        if (registry_.refuseWrites) return false;
        key_.values[AsciiLower(name)] = value;
        registry_.log_.push_back("int " + id_ + "|" + std::string(name) + "=" + std::to_string(value));
        return true;
    }
    void Flush() override { registry_.log_.push_back("flush " + id_); }
    bool ValueExists(std::string_view name) override { return key_.values.contains(AsciiLower(name)); }
    std::optional<std::string> ReadText(std::string_view name) override {
        auto found = key_.values.find(AsciiLower(name));
        // A value of the other type reads as absent, even though ValueExists returns true for it.
        if (found == key_.values.end() || !std::holds_alternative<std::string>(found->second))
            return std::nullopt;
        return std::get<std::string>(found->second);
    }
    std::optional<std::int32_t> ReadInteger(std::string_view name) override {
        auto found = key_.values.find(AsciiLower(name));
        if (found == key_.values.end() || !std::holds_alternative<std::int32_t>(found->second))
            return std::nullopt;
        return std::get<std::int32_t>(found->second);
    }

private:
    MemoryRegistry& registry_;
    MemoryRegistry::Key& key_;
    std::string id_;
};

// Builds the lookup key: LocalMachine with "Software\Demo" becomes "HKLM\software\demo".
std::string MemoryRegistry::Id(RegRoot root, std::string_view keyPath) {
    return std::string(RootName(root)) + "\\" + AsciiLower(keyPath);
}

std::unique_ptr<RegValueKey> MemoryRegistry::OpenKey(RegRoot root, std::string_view keyPath, Access access) {
    std::string id = Id(root, keyPath);
    auto found = keys_.find(id);
    if (found == keys_.end()) {
        // Opening for reading never creates a key; any other access creates a missing one.
        if (access == Access::Read) return nullptr;
        found = keys_.emplace(id, Key{std::string(keyPath), {}}).first;
    }
    // The id for the log uses the path as first created, not the spelling of this call.
    return std::make_unique<MemoryRegKey>(*this, found->second,
                                          std::string(RootName(root)) + "\\" + found->second.path);
}

void MemoryRegistry::Set(RegRoot root, std::string_view keyPath, std::string_view name, Value value) {
    // try_emplace leaves an existing key alone, including its original path.
    auto& key = keys_.try_emplace(Id(root, keyPath), Key{std::string(keyPath), {}}).first->second;
    key.values[AsciiLower(name)] = std::move(value);
}

// Returns null if the key or the value is missing. The pointer refers to the stored value itself,
// so a later write to it shows through.
const MemoryRegistry::Value* MemoryRegistry::Get(RegRoot root, std::string_view keyPath,
                                                 std::string_view name) const {
    auto key = keys_.find(Id(root, keyPath));
    if (key == keys_.end()) return nullptr;
    auto value = key->second.values.find(AsciiLower(name));
    return value == key->second.values.end() ? nullptr : &value->second;
}

} // namespace vt::testing
