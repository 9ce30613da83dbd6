/*
 * Appends a session to a stream as a run of records, each followed directly by its data, and
 * closes it with a trailer saying where that run began and how long it is. WriteSession checks
 * texts, item sizes and totals before the first write, so input rejected there leaves the stream
 * untouched. An error raised later, such as a failed compression, leaves the records already
 * written in place.
 */
#include "session/session_writer.h"

#include <limits>
#include <zlib.h>

namespace vt {

namespace {

constexpr std::uint64_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

// Length counts the bytes of the string, and a text of exactly the capacity passes. Items are
// numbered from 1 in the message, so index 0 reads "item 1". The file name is cut to 64 bytes
// because it may itself be the over-long text.
void CheckItemText(const std::string& text, const char* field, std::size_t index, const SessionItem& item) {
    if (text.size() <= kItemTextCapacity) return;
    throw SessionError(std::string(field) + " too long in item " + std::to_string(index + 1) + " (" +
                       item.fileName.substr(0, 64) + ")");
}

void CheckHeader(const SessionHeader& header) {
    if (header.name.size() > kSessionNameCapacity) throw SessionError::SessionNameTooLong();
    if (header.creator.size() > kCreatorCapacity) throw SessionError::CreatorTooLong();
    if (header.user.size() > kUserCapacity) throw SessionError::UserTooLong();
    if (header.key.size() > kKeyCapacity) throw SessionError::KeyTooLong();
}

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& data) {
    // compressBound gives the worst-case size, so data that does not shrink still fits. compress2
    // takes length as the capacity and returns the bytes used in it, hence the final resize.
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> stored(length);
    int result =
        compress2(stored.data(), &length, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
    if (result != Z_OK) throw SessionError("Cannot compress session item");
    stored.resize(length);
    return stored;
}

} // namespace

void WriteSession(Stream& out, const SessionHeader& header, std::span<const SessionItem> items) {
    CheckHeader(header);
    // Summed in 64 bits: two items of 3,000,000,000 bytes each pass the per-item check, and their
    // total of 6,000,000,000 must not wrap before it is compared.
    std::uint64_t totalSize = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SessionItem& item = items[i];
        CheckItemText(item.fileName, "File name", i, item);
        CheckItemText(item.directory, "Directory", i, item);
        CheckItemText(item.tag, "Tag", i, item);
        if (item.data.size() > kMaxU32)
            throw SessionError("Item " + std::to_string(i + 1) + " (" + item.fileName + ") too large");
        totalSize += item.data.size();
    }
    if (totalSize > kMaxU32 || items.size() > kMaxU32) throw SessionError("Session too large");

    const std::int64_t recordsOffset = out.Position();
    // A negative position turns into a huge unsigned value here and is rejected as well.
    if (static_cast<std::uint64_t>(recordsOffset) > kMaxU32)
        throw SessionError("Session starts beyond 4 GiB");
    for (const SessionItem& item : items) {
        SessionRecord record{
            item.fileName, item.directory, item.tag, static_cast<std::uint32_t>(item.data.size()), 0,
            item.fileTime};
        if (IsStoredCompressed(record.size)) {
            // Compression comes before encoding because the record precedes its data and already
            // carries the stored size.
            std::vector<std::uint8_t> stored = Compress(item.data);
            record.storedSize = static_cast<std::uint32_t>(stored.size());
            auto bytes = EncodeRecord(record);
            out.Write(bytes.data(), bytes.size());
            out.Write(stored.data(), stored.size());
        } else {
            record.storedSize = record.size;
            auto bytes = EncodeRecord(record);
            out.Write(bytes.data(), bytes.size());
            out.Write(item.data.data(), item.data.size());
        }
    }
    const std::int64_t trailerOffset = out.Position();
    if (static_cast<std::uint64_t>(trailerOffset) > kMaxU32) throw SessionError("Session ends beyond 4 GiB");

    SessionTrailer trailer;
    trailer.recordsOffset = static_cast<std::uint32_t>(recordsOffset);
    // Covers records and stored data: a run from 1000 to 1500 gives 500. totalSize instead adds up
    // the sizes before compression.
    trailer.dataSize = static_cast<std::uint32_t>(trailerOffset - recordsOffset);
    trailer.fileCount = static_cast<std::uint32_t>(items.size());
    trailer.totalSize = static_cast<std::uint32_t>(totalSize);
    trailer.creator = header.creator;
    trailer.name = header.name;
    trailer.user = header.user;
    trailer.key = header.key;
    auto bytes = EncodeTrailer(trailer);
    out.Write(bytes.data(), bytes.size());
}

} // namespace vt
