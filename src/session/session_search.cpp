/*
 * Finds session trailers from the end of a file and reads the records they point to. FindSession
 * follows the chain by calling FindTrailerEndingAt with the end of the file and then with each
 * found trailer's records offset, until the name matches. TrailerWindows does the block reading
 * and validation for one such call. ReadSessionRecord then checks a record against the space
 * before its trailer.
 */
#include "session/session_search.h"

#include "base/bytes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vt {

namespace {

// The 220-byte windows of a scan, read from the source in blocks so that a scan costs a few reads
// rather than one per byte.
class TrailerWindows {
public:
    TrailerWindows(Stream& source, std::int64_t fileSize) : source_(source), fileSize_(fileSize) {}

    std::optional<LocatedTrailer> At(std::int64_t end) {
        if (end < static_cast<std::int64_t>(kTrailerSize) || end > fileSize_) return std::nullopt;
        std::int64_t start = end - static_cast<std::int64_t>(kTrailerSize);
        // The loaded block ends at the requested window, so a backward scan stays inside it: 65536
        // bytes cover 65317 windows before the next read.
        if (start < blockStart_ || end > BlockEnd()) Load(end);
        if (start < blockStart_ || end > BlockEnd()) return std::nullopt; // the source was shorter
        const auto window = std::span<const std::uint8_t>(block_).subspan(
            static_cast<std::size_t>(start - blockStart_), kTrailerSize);
        // Nearly every window of a scan lacks the magic values; those are turned away before the
        // check value is summed or any text copied.
        if (LoadU32(window, 0) != kSessionMagic1 || LoadU32(window, kTrailerSize - 4) != kSessionMagic2)
            return std::nullopt;
        auto trailer = DecodeTrailer(window);
        if (!trailer || trailer->recordsOffset > start) return std::nullopt;
        return LocatedTrailer{std::move(*trailer), start};
    }

private:
    static constexpr std::int64_t kBlockSize = 65536;

    std::int64_t BlockEnd() const { return blockStart_ + static_cast<std::int64_t>(block_.size()); }

    void Load(std::int64_t end) {
        blockStart_ = std::max<std::int64_t>(0, end - kBlockSize);
        block_.resize(static_cast<std::size_t>(end - blockStart_));
        source_.Seek(blockStart_, SeekOrigin::Begin);
        // Shrinking to what was really read makes BlockEnd tell the truth, which the second range
        // test in At relies on.
        block_.resize(ReadAvailable(source_, block_.data(), block_.size()));
    }

    Stream& source_;
    std::int64_t fileSize_;
    std::int64_t blockStart_ = 0;
    std::vector<std::uint8_t> block_;
};

} // namespace

std::size_t ReadAvailable(Stream& source, void* buffer, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t got = 0;
    while (got < count) {
        // A read may give fewer bytes than asked without being at the end; only zero ends the
        // loop.
        std::size_t n = source.Read(out + got, count - got);
        if (n == 0) break;
        got += n;
    }
    return got;
}

std::optional<LocatedTrailer> FindTrailerEndingAt(Stream& source, std::int64_t end, std::int64_t fileSize,
                                                  const SessionSearchOptions& options) {
    TrailerWindows windows(source, fileSize);
    std::optional<LocatedTrailer> candidate = windows.At(end);
    if (options.advanced) {
        // An `end` already maxSearchBytes or more from the end of the file gets only the exact try
        // above. With the default of 16384, earlier sessions beyond that reach must therefore end
        // exactly at the following session's records offset.
        while (!candidate && end > 128 && fileSize - end < options.maxSearchBytes) {
            --end;
            candidate = windows.At(end);
        }
    }
    return candidate;
}

LocatedTrailer FindSession(Stream& source, const std::string& sourcePath, const std::string& name,
                           const SessionSearchOptions& options) {
    const std::int64_t fileSize = source.Size();
    std::int64_t end = fileSize;
    for (;;) {
        std::optional<LocatedTrailer> found = FindTrailerEndingAt(source, end, fileSize, options);
        if (!found) throw SessionError::NotFound(sourcePath);
        if (found->trailer.name == name) return std::move(*found);
        // Valid trailers point at or before their own start, so each step moves back at least 220 bytes.
        end = found->trailer.recordsOffset;
    }
}

SessionRecord ReadSessionRecord(Stream& source, std::int64_t dataEnd, const std::string& sourcePath) {
    std::array<std::uint8_t, kRecordSize> bytes{};
    std::optional<SessionRecord> record;
    // A short read leaves the record empty, so it gives the same error as a block that fails to
    // decode.
    if (ReadAvailable(source, bytes.data(), bytes.size()) == bytes.size()) record = DecodeRecord(bytes);
    if (!record) throw SessionError::RecordFormat(sourcePath);
    std::int64_t dataStart = source.Position();
    // The order matters: dataStart <= dataEnd must hold before the difference is cast to unsigned,
    // or a negative one would turn huge. With dataStart 796 and dataEnd 1000, up to 204 stored
    // bytes fit.
    bool fits = dataStart <= dataEnd && record->storedSize <= static_cast<std::uint64_t>(dataEnd - dataStart);
    // A raw item of 100 bytes must store exactly 100; from 109 bytes on the item is a zlib stream
    // and the two sizes may differ.
    bool rawConsistent = IsStoredCompressed(record->size) || record->storedSize == record->size;
    if (!fits || !rawConsistent) throw SessionError::RecordFormat(sourcePath);
    return std::move(*record);
}

} // namespace vt
