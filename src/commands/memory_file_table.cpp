/*
 * Keeps named byte strings in a vector and serves them both by name and through file-style
 * handles. Stores, renames and removals find their entry by name; opening does the same and turns
 * the entry's index into a handle, through which reads, seeks and size queries come back to it.
 * Each public method defined here takes the lock, and the two private lookups rely on it being
 * held already. A handle carries nothing but the index, so it stays with its entry only until an
 * earlier entry is removed.
 */
#include "commands/memory_file_table.h"

#include "commands/command_text.h"

#include <algorithm>
#include <limits>

namespace vt {

std::optional<std::size_t> MemoryFileTable::FindLast(std::string_view name) const {
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0
    // without wrapping, and an empty table skips the loop.
    for (std::size_t i = entries_.size(); i-- > 0;)
        if (EqualsIgnoreCase(entries_[i].name, name)) return i;
    return std::nullopt;
}

std::optional<std::size_t> MemoryFileTable::IndexOfHandle(std::int32_t handle) const {
    // -1, 0 and positive values never denote an entry; -2 gives index 0 and -5 gives index 3.
    if (handle > -2) return std::nullopt;
    auto index = static_cast<std::size_t>(-2 - static_cast<std::int64_t>(handle));
    if (index >= kMaxEntries || index >= entries_.size()) return std::nullopt;
    return index;
}

void MemoryFileTable::StoreMemoryFile(std::string_view name, std::string_view content) {
    std::lock_guard guard(lock_);
    // Lookup and append share one hold of the lock, so two threads storing the same new name
    // cannot both append it.
    auto index = FindLast(name);
    if (!index) {
        if (entries_.size() >= kMaxEntries) return;
        entries_.emplace_back();
        index = entries_.size() - 1;
    }
    Entry& entry = entries_[*index];
    entry.name = name;
    entry.position = 0;
    entry.content = content;
}

std::optional<std::string> MemoryFileTable::FindMemoryFile(std::string_view name) const {
    std::lock_guard guard(lock_);
    auto index = FindLast(name);
    if (!index) return std::nullopt;
    // Returns a copy, because another thread may change or remove the entry once the lock is
    // released.
    return entries_[*index].content;
}

std::uint32_t MemoryFileTable::RenameMemoryFile(std::string_view oldName, std::string_view newName) {
    std::lock_guard guard(lock_);
    auto index = FindLast(oldName);
    if (!index) return kMemoryFileNotFound;
    if (newName.empty()) {
        // With three entries, removing index 1 makes handle -3 denote the former third entry and
        // leaves -4 denoting none.
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*index));
        return kMemoryFileOk;
    }
    // Two entries of one name would leave the older one unreachable; refuse instead.
    if (FindLast(newName)) return kMemoryFileAlreadyExists;
    // Index and position stay as they are, so handles already given out keep working under the new
    // name.
    entries_[*index].name = newName;
    return kMemoryFileOk;
}

std::size_t MemoryFileTable::Count() const {
    std::lock_guard guard(lock_);
    return entries_.size();
}

std::vector<std::string> MemoryFileTable::Names() const {
    std::lock_guard guard(lock_);
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_) names.push_back(entry.name);
    return names;
}

std::optional<std::int32_t> MemoryFileTable::OpenMemoryFile(std::string_view fileName) {
    std::size_t cut = fileName.find_last_of("\\/");
    if (cut != std::string_view::npos) fileName.remove_prefix(cut + 1);
    std::lock_guard guard(lock_);
    auto index = FindLast(fileName);
    if (!index) return std::nullopt;
    entries_[*index].position = 0;
    return HandleOf(*index);
}

bool MemoryFileTable::IsMemoryHandle(std::int32_t handle) const {
    std::lock_guard guard(lock_);
    return IndexOfHandle(handle).has_value();
}

std::optional<std::size_t> MemoryFileTable::ReadMemoryFile(std::int32_t handle,
                                                           std::span<std::uint8_t> destination) {
    std::lock_guard guard(lock_);
    auto index = IndexOfHandle(handle);
    if (!index) return std::nullopt;
    Entry& entry = entries_[*index];
    // A seek can leave the position negative, so this test has to come before the cast, which
    // would turn it into a huge offset. Here 0 means no bytes to read, while nullopt means the
    // handle is not an entry.
    if (destination.empty() || entry.position < 0) return 0;
    auto position = static_cast<std::size_t>(entry.position);
    if (position >= entry.content.size()) return 0;
    // With 10 bytes of content, position 8 and room for 4, only the last 2 are copied.
    std::size_t count = std::min(destination.size(), entry.content.size() - position);
    std::copy_n(entry.content.begin() + static_cast<std::ptrdiff_t>(position), count, destination.begin());
    entry.position = ClampedAdd(entry.position, static_cast<std::int64_t>(count));
    return count;
}

std::optional<std::int32_t> MemoryFileTable::SeekMemoryFile(std::int32_t handle, std::int32_t distance,
                                                            std::uint32_t method) {
    std::lock_guard guard(lock_);
    auto index = IndexOfHandle(handle);
    if (!index) return std::nullopt;
    Entry& entry = entries_[*index];
    // An unlisted method matches no case and so leaves the position alone. Begin takes the
    // distance unchecked, even below zero or beyond the end; ReadMemoryFile copes with both.
    switch (static_cast<SeekMethod>(method)) {
    case SeekMethod::Begin:
        entry.position = distance;
        break;
    case SeekMethod::Current:
        entry.position = ClampedAdd(entry.position, distance);
        break;
    case SeekMethod::End:
        entry.position = ClampedAdd(static_cast<std::int64_t>(entry.content.size()), distance);
        break;
    }
    return entry.position;
}

std::optional<std::uint32_t> MemoryFileTable::MemoryFileSize(std::int32_t handle) const {
    std::lock_guard guard(lock_);
    auto index = IndexOfHandle(handle);
    if (!index) return std::nullopt;
    std::size_t size = entries_[*index].content.size();
    // A size beyond 32 bits is reported as the largest value instead of wrapping to a small one.
    return static_cast<std::uint32_t>(std::min<std::size_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace vt
