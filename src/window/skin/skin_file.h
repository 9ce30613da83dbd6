#pragma once

// The skin layout (".bsk"): a border scheme followed by the twelve caption-button pictures,
// little-endian:
//
//   signature 0xA5A4A401 (4 bytes), version (4 bytes, signed, at least 2)
//   scheme length L (4 bytes), then L bytes holding a border scheme (border_scheme.h)
//   twelve button entries, slots 0 to 11: a class-name string, and when it is not empty a data string
//
// A string is a 32-bit length followed by that many bytes, without terminator. The class name is
// "TIcon", "TBitmap" or "TJPEGImage"; the data is the picture file of that kind.

#include "base/stream.h"
#include "window/skin/border_scheme.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt {

inline constexpr std::uint32_t kSkinFileSignature = 0xA5A4A401;
inline constexpr std::int32_t kSkinFileMinimumVersion = 2;
inline constexpr std::size_t kSkinButtonEntries = 12;

struct SkinFileHeader {
    std::int32_t version = 0;
    std::uint32_t schemeLength = 0;
    std::int64_t schemeStart = 0; // the stream position where the scheme begins
    // Where the button entries begin, whatever a scheme reader consumed.
    std::int64_t EntriesStart() const { return schemeStart + schemeLength; }
};

// Reads the header from the stream's position, leaving the stream at the scheme. A wrong signature
// throws SchemeFormatError("Invalid signature"), a version below 2 SchemeFormatError("Invalid file
// version"); a header cut short throws the stream's StreamError.
SkinFileHeader ReadSkinFileHeader(Stream& in);

struct SkinButtonEntry {
    std::string className;          // empty: the entry leaves its slot as it was
    std::vector<std::uint8_t> data; // the picture file's bytes
    bool readFailed = false;        // the entry could not be read whole
    friend bool operator==(const SkinButtonEntry&, const SkinButtonEntry&) = default;
};

// Reads the twelve entries from the stream's position. An entry that cannot be read is marked and
// reading goes on with the next one; nothing is thrown.
std::array<SkinButtonEntry, kSkinButtonEntries> ReadSkinButtonEntries(Stream& in);

struct SkinFile {
    std::int32_t version = kSkinFileMinimumVersion;
    BorderScheme scheme;
    std::array<SkinButtonEntry, kSkinButtonEntries> buttons; // an empty class name writes no data
};

void WriteSkinFile(Stream& out, const SkinFile& skin);

// The whole file: header, the scheme as the scheme reader reads it from its L bytes, the entries.
// Throws what ReadSkinFileHeader and ReadBorderScheme throw.
SkinFile ReadSkinFile(Stream& in);

} // namespace vt
