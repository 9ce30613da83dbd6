#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// Result codes of RenameMemoryFile: the platform's error numbers.
inline constexpr std::uint32_t kMemoryFileOk = 0;
inline constexpr std::uint32_t kMemoryFileNotFound = 2;        // ERROR_FILE_NOT_FOUND
inline constexpr std::uint32_t kMemoryFileAlreadyExists = 183; // ERROR_ALREADY_EXISTS

// Named byte strings that the player reads as files. Names compare without regard to ASCII case and
// keep the case of their latest store. One lock guards every operation, because the player's file
// calls come from threads of its own; nothing calls out while holding it.
//
// The player sees an entry through a handle value h = -2 - index (index 0 .. kMaxEntries - 1). All
// opens of an entry share its one read position, which every store and every open resets to 0.
class MemoryFileTable {
public:
    static constexpr std::size_t kMaxEntries = 2'000'000;

    enum class SeekMethod : std::uint32_t { Begin = 0, Current = 1, End = 2 };

    // Replaces the content of the entry of that name, or appends one (nothing when the table is full).
    void StoreMemoryFile(std::string_view name, std::string_view content);
    std::optional<std::string> FindMemoryFile(std::string_view name) const;
    // Renames the entry oldName; an empty newName removes it (the entries after it move up).
    // 2 when oldName is missing; 183 when another entry already has newName (ignoring case), which
    // includes a new name that differs from the old one only in case; 0 otherwise.
    std::uint32_t RenameMemoryFile(std::string_view oldName, std::string_view newName);

    std::size_t Count() const;
    std::vector<std::string> Names() const;

    // The file-call side. Open looks a file name up without its folder (everything up to the last
    // "\" or "/" is ignored), resets the entry's position and gives its handle.
    std::optional<std::int32_t> OpenMemoryFile(std::string_view fileName);
    // Whether the handle denotes an entry right now.
    bool IsMemoryHandle(std::int32_t handle) const;
    // Copies from the position on and advances it; nullopt for a handle that is not an entry.
    std::optional<std::size_t> ReadMemoryFile(std::int32_t handle, std::span<std::uint8_t> destination);
    // Moves the position (Begin, Current, End; any other method leaves it) and gives the new one.
    std::optional<std::int32_t> SeekMemoryFile(std::int32_t handle, std::int32_t distance,
                                               std::uint32_t method);
    std::optional<std::uint32_t> MemoryFileSize(std::int32_t handle) const;

    static constexpr std::int32_t HandleOf(std::size_t index) {
        return -2 - static_cast<std::int32_t>(index);
    }

private:
    struct Entry {
        std::string name;
        std::string content;
        std::int32_t position = 0;
    };

    // Under the lock. Index of the last entry of that name.
    std::optional<std::size_t> FindLast(std::string_view name) const;
    std::optional<std::size_t> IndexOfHandle(std::int32_t handle) const;

    mutable std::mutex lock_;
    std::vector<Entry> entries_;
};

} // namespace vt
