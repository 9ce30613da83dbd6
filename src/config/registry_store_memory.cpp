/*
 * Simulates a registry with a map of keys, each holding a map of values, both indexed by
 * case-folded text. Open hands out an object that holds just a reference to the store and the
 * path, so each access looks the key up again and two objects for one path see the same values.
 * The store must therefore outlive the keys it opened. Writes through a key object are logged as
 * well as stored; seeding with SetDword or SetText leaves no log entry.
 */
#include "config/registry_store_memory.h"

namespace vt {

class MemoryRegistryKey : public RegistryKey {
public:
    MemoryRegistryKey(MemoryRegistryStore& store, std::string path) : store_(store), path_(std::move(path)) {}

    bool ValueExists(std::string_view name) override {
        const auto* values = store_.Find(path_);
        return values != nullptr && values->contains(MemoryRegistryStore::Fold(name));
    }

    std::optional<std::uint32_t> ReadDword(std::string_view name) override {
        const auto* values = store_.Find(path_);
        if (values == nullptr) return std::nullopt;
        auto it = values->find(MemoryRegistryStore::Fold(name));
        if (it == values->end()) return std::nullopt;
        if (const auto* number = std::get_if<std::uint32_t>(&it->second)) return *number;
        throw RegistryError(InvalidDataTypeMessage(name));
    }

    void WriteDword(std::string_view name, std::uint32_t value) override {
        store_.SetDword(path_, name, value);
        // The log keeps path and name as the caller spelled them, so comparing entries is
        // case-sensitive although lookup is not.
        store_.writes_.push_back({path_, std::string(name), value});
    }

private:
    MemoryRegistryStore& store_;
    std::string path_;
};

std::string MemoryRegistryStore::Fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

MemoryRegistryStore::Values* MemoryRegistryStore::Find(std::string_view path) {
    auto it = keys_.find(Fold(path));
    return it == keys_.end() ? nullptr : &it->second;
}

const MemoryRegistryStore::Values* MemoryRegistryStore::Find(std::string_view path) const {
    auto it = keys_.find(Fold(path));
    return it == keys_.end() ? nullptr : &it->second;
}

std::unique_ptr<RegistryKey> MemoryRegistryStore::Open(std::string_view path, OpenMode mode) {
    // Tested before the lookup, so an existing key is refused too; key objects opened earlier go
    // on working.
    if (openFails_) return nullptr;
    if (Find(path) == nullptr) {
        if (mode == OpenMode::Existing) return nullptr;
        // Inserts an empty key, which makes KeyExists true before any value is written. Keys are
        // flat: creating "A\B" does not create "A".
        keys_[Fold(path)];
    }
    return std::make_unique<MemoryRegistryKey>(*this, std::string(path));
}

void MemoryRegistryStore::SetDword(std::string_view path, std::string_view name, std::uint32_t value) {
    keys_[Fold(path)][Fold(name)] = value;
}

void MemoryRegistryStore::SetText(std::string_view path, std::string_view name, std::string_view text) {
    keys_[Fold(path)][Fold(name)] = std::string(text);
}

bool MemoryRegistryStore::KeyExists(std::string_view path) const {
    return Find(path) != nullptr;
}

std::optional<std::uint32_t> MemoryRegistryStore::Dword(std::string_view path, std::string_view name) const {
    const auto* values = Find(path);
    if (values == nullptr) return std::nullopt;
    auto it = values->find(Fold(name));
    if (it == values->end()) return std::nullopt;
    // A text value gives nullopt here, while ReadDword throws for it.
    if (const auto* number = std::get_if<std::uint32_t>(&it->second)) return *number;
    return std::nullopt;
}

std::size_t MemoryRegistryStore::ValueCount(std::string_view path) const {
    const auto* values = Find(path);
    return values == nullptr ? 0 : values->size();
}

} // namespace vt
