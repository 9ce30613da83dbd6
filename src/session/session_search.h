#pragma once

#include "base/stream.h"
#include "session/session_format.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vt {

// Reads until count bytes are in or the stream has no more; returns how many were read.
std::size_t ReadAvailable(Stream& source, void* buffer, std::size_t count);

// How far the search for a trailer looks.
struct SessionSearchOptions {
    // Moves the trailer window towards the start byte by byte while it is near the end of the file.
    bool advanced = true;
    // The scan only looks at windows ending fewer than this many bytes before the end of the file.
    std::int64_t maxSearchBytes = 16384;
};

struct LocatedTrailer {
    SessionTrailer trailer;
    std::int64_t offset = 0; // where the trailer's 220 bytes start
};

// Looks for a valid trailer whose bytes end at `end`; with the advanced search, also at the
// windows ending before it while they lie within reach of the end of the file. A trailer whose
// records offset lies past its own start is not valid: a chain of sessions only goes backwards.
std::optional<LocatedTrailer> FindTrailerEndingAt(Stream& source, std::int64_t end, std::int64_t fileSize,
                                                  const SessionSearchOptions& options);

// The last session of the file with that exact name; walks back from the last trailer through
// each session's records offset. Throws SessionError::NotFound(sourcePath).
LocatedTrailer FindSession(Stream& source, const std::string& sourcePath, const std::string& name,
                           const SessionSearchOptions& options);

// Reads the file record at the source's position, which is left after the record. The record
// must be whole, framed and checked, describe stored data that ends at or before dataEnd, and
// for a raw item store exactly its size; otherwise throws SessionError::RecordFormat(sourcePath).
SessionRecord ReadSessionRecord(Stream& source, std::int64_t dataEnd, const std::string& sourcePath);

} // namespace vt
