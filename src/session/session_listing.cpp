/*
 * Lists the sessions of a file by walking backwards: the last trailer is found first, its records
 * are read forwards, and its records offset is where the search for the session before it starts.
 * Item data is skipped, not unpacked.
 */
#include "session/session_listing.h"

#include "session/bounded_stream.h"
#include "session/session_search.h"

namespace vt {

namespace {

ListedSession ListSession(Stream& source, const std::string& sourcePath, const LocatedTrailer& located) {
    const SessionTrailer& trailer = located.trailer;
    ListedSession session{trailer.name,
                          trailer.recordsOffset,
                          static_cast<std::uint64_t>(located.offset),
                          trailer.totalSize,
                          {}};
    source.Seek(trailer.recordsOffset, SeekOrigin::Begin);
    // Reading is bounded by the trailer's start, which ReadSessionRecord also gets as the limit
    // for stored data.
    BoundedStream records(source, located.offset);
    for (std::uint32_t i = 0; i < trailer.fileCount; ++i) {
        SessionRecord record = ReadSessionRecord(records, located.offset, sourcePath);
        std::int64_t dataOffset = records.Position();
        session.items.push_back({record.fileName, record.directory, record.tag, record.size,
                                 record.storedSize, record.fileTime, IsStoredCompressed(record.size),
                                 static_cast<std::uint64_t>(dataOffset)});
        // The next record follows the stored bytes, so the skip uses storedSize, not the unpacked
        // size.
        records.Seek(record.storedSize, SeekOrigin::Current);
    }
    return session;
}

} // namespace

std::vector<ListedSession> ListSessions(Stream& source, const std::string& sourcePath) {
    const SessionSearchOptions options;
    const std::int64_t fileSize = source.Size();
    std::optional<LocatedTrailer> found = FindTrailerEndingAt(source, fileSize, fileSize, options);
    // Only a missing first trailer is an error; a later miss simply ends the list.
    if (!found) throw SessionError::NotFound(sourcePath);
    std::vector<ListedSession> sessions;
    while (found) {
        sessions.push_back(ListSession(source, sourcePath, *found));
        found = FindTrailerEndingAt(source, found->trailer.recordsOffset, fileSize, options);
    }
    return sessions;
}

} // namespace vt
