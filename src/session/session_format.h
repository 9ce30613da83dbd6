#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace vt {

// Layout of an appended session: file records, each followed by its data, closed by a trailer.
inline constexpr std::uint32_t kSessionMagic1 = 0x6A4A61A3;
inline constexpr std::uint32_t kSessionMagic2 = 0x8CF9BF0D;
inline constexpr std::size_t kTrailerSize = 220;
inline constexpr std::size_t kRecordSize = 796;
// Items this large or larger are stored as one zlib stream; smaller ones as they are.
inline constexpr std::uint32_t kCompressedItemMinSize = 109;
inline constexpr std::uint32_t kRawItemMaxSize = 108;
// Items are copied in chunks of this many bytes, with a progress call after each.
inline constexpr std::size_t kCopyChunkSize = 65536;

inline constexpr std::size_t kSessionNameCapacity = 63;
inline constexpr std::size_t kCreatorCapacity = 63;
inline constexpr std::size_t kUserCapacity = 35;
inline constexpr std::size_t kKeyCapacity = 23;
inline constexpr std::size_t kItemTextCapacity = 255;

// A session that cannot be found, read or written. The fixed texts below are what users and callers see.
class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    static SessionError SessionNameTooLong() { return SessionError("Session name too long"); }
    static SessionError NotFound(const std::string& sourcePath) {
        return SessionError("Session not found on extract from " + sourcePath);
    }
    static SessionError RecordFormat(const std::string& sourcePath) {
        return SessionError("File prefix format error on extract from " + sourcePath);
    }
    static SessionError ExtractShort(const std::string& directory, const std::string& fileName) {
        return SessionError("Extract error on " + directory + fileName);
    }
    static SessionError CreatorTooLong() { return SessionError("Creator name too long"); }
    static SessionError KeyTooLong() { return SessionError("Key too long"); }
    static SessionError UserTooLong() { return SessionError("User name too long"); }
};

// value = value * 3 + b over every byte, modulo 2^32.
std::uint32_t SessionCheckValue(std::span<const std::uint8_t> bytes);

inline bool IsStoredCompressed(std::uint32_t size) {
    return size >= kCompressedItemMinSize;
}

// A short string of capacity N: a length byte, then N character bytes of which only the first
// `length` count. A length byte above the capacity is read as the capacity.
std::string LoadShortString(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t capacity);
// Stores text (at most capacity characters, else std::length_error) and zero-fills the rest.
void StoreShortString(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t capacity,
                      const std::string& text);

struct SessionTrailer {
    std::uint32_t recordsOffset = 0;
    std::uint32_t dataSize = 0;
    std::uint32_t fileCount = 0;
    std::uint32_t totalSize = 0;
    std::string creator;
    std::string name;
    std::string user;
    std::string key;
};

struct SessionRecord {
    std::string fileName;
    std::string directory;
    std::string tag;
    std::uint32_t size = 0;
    std::uint32_t storedSize = 0;
    std::uint64_t fileTime = 0;
};

// Encoding fills in the magic values and the check value; text longer than its field throws
// std::length_error (callers check first and report their own errors).
std::array<std::uint8_t, kTrailerSize> EncodeTrailer(const SessionTrailer& trailer);
std::array<std::uint8_t, kRecordSize> EncodeRecord(const SessionRecord& record);

// Decoding gives nothing unless the bytes are exactly one block with both magic values in place
// and a matching check value.
std::optional<SessionTrailer> DecodeTrailer(std::span<const std::uint8_t> bytes);
std::optional<SessionRecord> DecodeRecord(std::span<const std::uint8_t> bytes);

} // namespace vt
