/*
 * Converts trailers and item records between structs and fixed-size blocks of bytes. Both kinds of
 * block share one frame: a magic value at offset 0, the fields, a check value over all bytes
 * before it, and a second magic value. Encoding stores the fields first and frames last, because
 * the check covers them; decoding tests the frame before it reads a field and gives nullopt when
 * the test fails. Decoded offsets, counts and sizes are handed on as stored, without being
 * compared with the file.
 */
#include "session/session_format.h"

#include "base/bytes.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

// Trailer fields.
constexpr std::size_t kTrailerRecordsOffset = 4;
constexpr std::size_t kTrailerDataSize = 8;
constexpr std::size_t kTrailerFileCount = 12;
// Written as zero and not read back, though the check value covers it.
constexpr std::size_t kTrailerReserved = 16;
constexpr std::size_t kTrailerTotalSize = 20;
// A text field is a length byte followed by its characters, so the 64 bytes from 24 to 88 leave
// room for at most 63 characters.
constexpr std::size_t kTrailerCreator = 24;
constexpr std::size_t kTrailerName = 88;
constexpr std::size_t kTrailerUser = 152;
constexpr std::size_t kTrailerKey = kTrailerUser + kUserCapacity + 1;
constexpr std::size_t kTrailerCheck = 212;

// Record fields.
constexpr std::size_t kRecordFileName = 4;
// Each record text spans 256 bytes, as from 4 to 260: a length byte and up to 255 characters.
constexpr std::size_t kRecordDirectory = 260;
constexpr std::size_t kRecordTag = 516;
constexpr std::size_t kRecordSizeField = 772;
constexpr std::size_t kRecordStoredSize = 776;
constexpr std::size_t kRecordFileTime = 780;
constexpr std::size_t kRecordCheck = 788;

// The second magic value follows each block's check value.
static_assert(kTrailerKey + kKeyCapacity + 1 == kTrailerCheck);
// The check value and second magic take 4 bytes each, so a trailer is 212 + 8 = 220 bytes and a
// record 788 + 8 = 796.
static_assert(kTrailerCheck + 8 == kTrailerSize && kRecordCheck + 8 == kRecordSize);

bool FramedAndChecked(std::span<const std::uint8_t> bytes, std::size_t checkOffset) {
    // The magic values are compared first, so the sum runs only over blocks that carry both. The
    // span must reach 8 bytes past checkOffset.
    return LoadU32(bytes, 0) == kSessionMagic1 && LoadU32(bytes, checkOffset + 4) == kSessionMagic2 &&
           LoadU32(bytes, checkOffset) == SessionCheckValue(bytes.first(checkOffset));
}

void Frame(std::span<std::uint8_t> bytes, std::size_t checkOffset) {
    // This must precede the check value, whose sum starts at byte 0.
    StoreU32(bytes, 0, kSessionMagic1);
    StoreU32(bytes, checkOffset, SessionCheckValue(bytes.first(checkOffset)));
    StoreU32(bytes, checkOffset + 4, kSessionMagic2);
}

} // namespace

std::uint32_t SessionCheckValue(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    // Wraps modulo 2^32 and depends on order: bytes 1, 2 give 1 * 3 + 2 = 5, while 2, 1 give 7. An
    // empty span gives 0.
    for (std::uint8_t b : bytes) value = value * 3u + b;
    return value;
}

std::string LoadShortString(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t capacity) {
    if (offset >= bytes.size()) return {};
    // A length byte of 200 in a field of capacity 63 yields 63 characters, so the text cannot run
    // into the next field. The second limit keeps it inside the block, and the offset test above
    // keeps that subtraction from wrapping.
    std::size_t length = std::min<std::size_t>(bytes[offset], capacity);
    length = std::min(length, bytes.size() - offset - 1);
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset + 1), length);
}

void StoreShortString(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t capacity,
                      const std::string& text) {
    // The length is stored in one byte, so a capacity above 255 is refused whatever the text.
    if (text.size() > capacity || capacity > 255) throw std::length_error("Short string too long");
    if (offset + 1 + capacity > bytes.size()) throw std::length_error("Short string outside its block");
    bytes[offset] = static_cast<std::uint8_t>(text.size());
    std::memcpy(bytes.data() + offset + 1, text.data(), text.size());
    // Clearing the rest keeps remains of a longer text out of the block and its check value.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1 + text.size()),
              bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1 + capacity), std::uint8_t{0});
}

std::array<std::uint8_t, kTrailerSize> EncodeTrailer(const SessionTrailer& trailer) {
    std::array<std::uint8_t, kTrailerSize> bytes{};
    StoreU32(bytes, kTrailerRecordsOffset, trailer.recordsOffset);
    StoreU32(bytes, kTrailerDataSize, trailer.dataSize);
    StoreU32(bytes, kTrailerFileCount, trailer.fileCount);
    StoreU32(bytes, kTrailerReserved, 0);
    StoreU32(bytes, kTrailerTotalSize, trailer.totalSize);
    StoreShortString(bytes, kTrailerCreator, kCreatorCapacity, trailer.creator);
    StoreShortString(bytes, kTrailerName, kSessionNameCapacity, trailer.name);
    StoreShortString(bytes, kTrailerUser, kUserCapacity, trailer.user);
    StoreShortString(bytes, kTrailerKey, kKeyCapacity, trailer.key);
    Frame(bytes, kTrailerCheck);
    return bytes;
}

std::array<std::uint8_t, kRecordSize> EncodeRecord(const SessionRecord& record) {
    std::array<std::uint8_t, kRecordSize> bytes{};
    StoreShortString(bytes, kRecordFileName, kItemTextCapacity, record.fileName);
    StoreShortString(bytes, kRecordDirectory, kItemTextCapacity, record.directory);
    StoreShortString(bytes, kRecordTag, kItemTextCapacity, record.tag);
    StoreU32(bytes, kRecordSizeField, record.size);
    StoreU32(bytes, kRecordStoredSize, record.storedSize);
    StoreU32(bytes, kRecordFileTime, static_cast<std::uint32_t>(record.fileTime));
    StoreU32(bytes, kRecordFileTime + 4, static_cast<std::uint32_t>(record.fileTime >> 32));
    Frame(bytes, kRecordCheck);
    return bytes;
}

std::optional<SessionTrailer> DecodeTrailer(std::span<const std::uint8_t> bytes) {
    // The size is tested first because the frame test reads at fixed offsets.
    if (bytes.size() != kTrailerSize || !FramedAndChecked(bytes, kTrailerCheck)) return std::nullopt;
    SessionTrailer trailer;
    trailer.recordsOffset = LoadU32(bytes, kTrailerRecordsOffset);
    trailer.dataSize = LoadU32(bytes, kTrailerDataSize);
    trailer.fileCount = LoadU32(bytes, kTrailerFileCount);
    trailer.totalSize = LoadU32(bytes, kTrailerTotalSize);
    trailer.creator = LoadShortString(bytes, kTrailerCreator, kCreatorCapacity);
    trailer.name = LoadShortString(bytes, kTrailerName, kSessionNameCapacity);
    trailer.user = LoadShortString(bytes, kTrailerUser, kUserCapacity);
    trailer.key = LoadShortString(bytes, kTrailerKey, kKeyCapacity);
    return trailer;
}

std::optional<SessionRecord> DecodeRecord(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kRecordSize || !FramedAndChecked(bytes, kRecordCheck)) return std::nullopt;
    SessionRecord record;
    record.fileName = LoadShortString(bytes, kRecordFileName, kItemTextCapacity);
    record.directory = LoadShortString(bytes, kRecordDirectory, kItemTextCapacity);
    record.tag = LoadShortString(bytes, kRecordTag, kItemTextCapacity);
    record.size = LoadU32(bytes, kRecordSizeField);
    record.storedSize = LoadU32(bytes, kRecordStoredSize);
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    record.fileTime = LoadU32(bytes, kRecordFileTime) | std::uint64_t{LoadU32(bytes, kRecordFileTime + 4)}
                                                            << 32;
    return record;
}

} // namespace vt
