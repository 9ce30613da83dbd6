/*
 * Reads and writes whole skin files: a checked header, the border scheme, then the button entries.
 * The header records where the scheme starts and how long it is, which lets the entries be found
 * independently of the scheme reader. Damaged entries are marked rather than thrown, unlike a bad
 * header or scheme.
 */
#include "window/skin/skin_file.h"

#include "window/skin/scheme_stream_io.h"

namespace vt {

SkinFileHeader ReadSkinFileHeader(Stream& in) {
    if (ReadU32(in) != kSkinFileSignature) throw SchemeFormatError("Invalid signature");
    SkinFileHeader header;
    // The signed conversion makes stored values with the top bit set negative, so the minimum
    // check rejects them.
    header.version = static_cast<std::int32_t>(ReadU32(in));
    if (header.version < kSkinFileMinimumVersion) throw SchemeFormatError("Invalid file version");
    header.schemeLength = ReadU32(in);
    header.schemeStart = in.Position();
    return header;
}

std::array<SkinButtonEntry, kSkinButtonEntries> ReadSkinButtonEntries(Stream& in) {
    std::array<SkinButtonEntry, kSkinButtonEntries> entries;
    for (SkinButtonEntry& entry : entries) {
        std::string name;
        try {
            name = ReadCountedString(in);
        } catch (const StreamError&) {
            entry.readFailed = true;
            continue;
        }
        if (name.empty()) continue;
        entry.className = std::move(name);
        try {
            entry.data = ReadCountedBytes(in);
        } catch (const StreamError&) {
            // The class name stays set, so the slot is still named but gets no picture.
            entry.readFailed = true;
        }
    }
    return entries;
}

void WriteSkinFile(Stream& out, const SkinFile& skin) {
    // The scheme goes to memory first because its length has to be written before its bytes.
    MemoryStream scheme;
    WriteBorderScheme(scheme, skin.scheme);
    WriteU32(out, kSkinFileSignature);
    WriteU32(out, static_cast<std::uint32_t>(skin.version));
    WriteCountedBytes(out, scheme.Bytes().data(), scheme.Bytes().size());
    for (const SkinButtonEntry& entry : skin.buttons) {
        WriteCountedString(out, entry.className);
        if (!entry.className.empty()) WriteCountedBytes(out, entry.data.data(), entry.data.size());
    }
}

SkinFile ReadSkinFile(Stream& in) {
    SkinFile skin;
    const SkinFileHeader header = ReadSkinFileHeader(in);
    skin.version = header.version;
    ReadBorderScheme(in, skin.scheme);
    // With the header at position 0 the scheme starts at 12, so a length of 500 puts the entries
    // at 512.
    in.Seek(header.EntriesStart(), SeekOrigin::Begin);
    skin.buttons = ReadSkinButtonEntries(in);
    return skin;
}

} // namespace vt
