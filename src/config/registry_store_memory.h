#pragma once

#include "config/registry_store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vt {

// A registry in memory for tests: keys and value names compare without regard to ASCII case, as the
// system's do. Values are 32-bit integers or, to stand for every other type, text.
class MemoryRegistryStore : public RegistryStore {
public:
    struct Write {
        std::string path;
        std::string name;
        std::uint32_t value = 0;
        friend bool operator==(const Write&, const Write&) = default;
    };

    std::unique_ptr<RegistryKey> Open(std::string_view path, OpenMode mode) override;

    // Seeding and inspection.
    void SetDword(std::string_view path, std::string_view name, std::uint32_t value);
    void SetText(std::string_view path, std::string_view name, std::string_view text);
    bool KeyExists(std::string_view path) const;
    std::optional<std::uint32_t> Dword(std::string_view path, std::string_view name) const;
    std::size_t ValueCount(std::string_view path) const;
    // Every WriteDword through an opened key, in order.
    const std::vector<Write>& Writes() const { return writes_; }
    void ClearWrites() { writes_.clear(); }
    // Makes every Open fail from now on, as when access is denied.
    void SetOpenFails(bool fails) { openFails_ = fails; }

private:
    friend class MemoryRegistryKey;
    using Value = std::variant<std::uint32_t, std::string>;
    using Values = std::map<std::string, Value>;

    static std::string Fold(std::string_view text);
    Values* Find(std::string_view path);
    const Values* Find(std::string_view path) const;

    std::map<std::string, Values> keys_;
    std::vector<Write> writes_;
    bool openFails_ = false;
};

} // namespace vt
