/*
 * Builds sessions in a byte vector and reads them back field by field. AppendHandSession writes a
 * 796-byte record followed by its stored bytes for each item, then a 220-byte trailer, and returns
 * the absolute offsets of all these parts. A test can alter bytes at those offsets and call
 * Recheck so that the check value fits again. HandReadLast goes the other way, from the trailer at
 * the end of the file to the first record and forward. It leaves item data as stored, so
 * compressed data still has to go through Inflate.
 */
#pragma once

// A session writer and reader for tests, written straight from the layout tables with literal
// offsets and no code of the session library, so the library is checked against the format rather
// than against itself.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace vt::test {

using Bytes = std::vector<std::uint8_t>;

// Multiplies by 3 and adds the next byte, wrapping modulo 2^32. Bytes 1, 2, 3 give 1, then 5, then
// 18, so both the order and the values of the bytes count.
inline std::uint32_t HandCheck(const std::uint8_t* p, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = v * 3u + p[i];
    return v;
}

// Stores the low byte first on any host. The four bytes must already exist in b, because
// operator[] neither grows the vector nor checks the index.
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Goes through at(), so a read past the end throws std::out_of_range instead of returning stray
// bytes.
inline std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

// Length byte, then the text; the rest of the field is filled with `filler` so readers must
// ignore what lies past the length.
inline void PutShort(Bytes& b, std::size_t at, std::size_t capacity, const std::string& s,
                     std::uint8_t filler) {
    // The field takes capacity + 1 bytes with its length byte, so a name at 4 with capacity 255
    // ends just before the directory at 260.
    if (s.size() > capacity) throw std::logic_error("hand session: text too long");
    b[at] = static_cast<std::uint8_t>(s.size());
    for (std::size_t i = 0; i < capacity; ++i)
        b[at + 1 + i] = i < s.size() ? static_cast<std::uint8_t>(s[i]) : filler;
}

// Only the length byte is read through at(); the text after it must lie inside b.
inline std::string GetShort(const Bytes& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at + 1), b.at(at));
}

inline Bytes Deflate(const Bytes& data) {
    // compressBound gives the worst-case size, so the buffer always suffices. compress2 then sets
    // n to the length really used, and the resize cuts off the rest.
    uLongf n = compressBound(static_cast<uLong>(data.size()));
    Bytes out(n);
    if (compress2(out.data(), &n, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK)
        throw std::runtime_error("compress");
    out.resize(n);
    return out;
}

// The size must be the exact uncompressed length: longer data does not fit the buffer and shorter
// data leaves n below size, and both throw.
inline Bytes Inflate(const Bytes& stored, std::size_t size) {
    Bytes out(size);
    uLongf n = static_cast<uLongf>(size);
    if (uncompress(out.data(), &n, stored.data(), static_cast<uLong>(stored.size())) != Z_OK || n != size)
        throw std::runtime_error("uncompress");
    return out;
}

struct HandItem {
    std::string name, dir, tag;
    Bytes data;
    std::uint64_t time = 0;
    // Stored bytes to use instead of the ones the format prescribes (raw below 109, zlib from 109).
    std::optional<Bytes> stored;
    // Replaces only the number in the record; the data and the trailer's total still follow
    // data.size().
    std::optional<std::uint32_t> sizeField;
    // Changes the recorded length but not the bytes appended, so a reader that steps by this field
    // lands somewhere other than the next record.
    std::optional<std::uint32_t> storedSizeField;
};

struct HandSessionInfo {
    std::size_t recordsOffset = 0;
    std::vector<std::size_t> recordOffsets;
    std::vector<std::size_t> dataOffsets;
    std::size_t trailerOffset = 0;
};

// A value set here goes into the trailer in place of the computed one. The check value is
// calculated afterwards, so it still matches and a reader meets a wrong field under a correct
// check.
struct HandTrailerFields {
    std::optional<std::uint32_t> recordsOffset, fileCount, totalSize;
};

// Appends one session to file.
inline HandSessionInfo AppendHandSession(Bytes& file, const std::string& name,
                                         const std::vector<HandItem>& items, HandTrailerFields fields = {}) {
    HandSessionInfo info;
    info.recordsOffset = file.size();
    std::uint32_t total = 0;
    for (const HandItem& item : items) {
        // The choice depends on the uncompressed length alone: 108 bytes stay raw and 109 are
        // compressed, even if the result is no shorter.
        Bytes stored = item.stored ? *item.stored : item.data.size() >= 109 ? Deflate(item.data) : item.data;
        Bytes rec(796, 0xCC);
        Put32(rec, 0, 0x6A4A61A3);
        PutShort(rec, 4, 255, item.name, 0xEE);
        PutShort(rec, 260, 255, item.dir, 0xDD);
        PutShort(rec, 516, 255, item.tag, 0xBB);
        Put32(rec, 772, item.sizeField.value_or(static_cast<std::uint32_t>(item.data.size())));
        Put32(rec, 776, item.storedSizeField.value_or(static_cast<std::uint32_t>(stored.size())));
        Put32(rec, 780, static_cast<std::uint32_t>(item.time));
        Put32(rec, 784, static_cast<std::uint32_t>(item.time >> 32));
        // Must follow every write to bytes 0 to 787, since the check covers them all. The closing
        // marker at 792 lies outside it.
        Put32(rec, 788, HandCheck(rec.data(), 788));
        Put32(rec, 792, 0x8CF9BF0D);
        info.recordOffsets.push_back(file.size());
        file.insert(file.end(), rec.begin(), rec.end());
        info.dataOffsets.push_back(file.size());
        file.insert(file.end(), stored.begin(), stored.end());
        // Counts uncompressed bytes, whatever is stored or put in the size fields.
        total += static_cast<std::uint32_t>(item.data.size());
    }
    info.trailerOffset = file.size();
    Bytes t(220, 0x5A);
    Put32(t, 0, 0x6A4A61A3);
    Put32(t, 4, fields.recordsOffset.value_or(static_cast<std::uint32_t>(info.recordsOffset)));
    // Spans records and stored bytes together. One item of 2 raw bytes appended at offset 9 has
    // its data at 805 and the trailer at 807, which gives 798.
    Put32(t, 8, static_cast<std::uint32_t>(info.trailerOffset - info.recordsOffset));
    Put32(t, 12, fields.fileCount.value_or(static_cast<std::uint32_t>(items.size())));
    Put32(t, 16, 0);
    Put32(t, 20, fields.totalSize.value_or(total));
    PutShort(t, 24, 63, "hand", 0x11);
    PutShort(t, 88, 63, name, 0x22);
    PutShort(t, 152, 35, "", 0x33);
    PutShort(t, 188, 23, "", 0x44);
    Put32(t, 212, HandCheck(t.data(), 212));
    Put32(t, 216, 0x8CF9BF0D);
    file.insert(file.end(), t.begin(), t.end());
    return info;
}

// Recomputes the check value of the block at `at` (a record or a trailer) after a test changed it.
inline void Recheck(Bytes& file, std::size_t at, bool trailer) {
    // The covered length is also the position of the check value within the block, so it serves
    // for both the range and the write below.
    std::size_t covered = trailer ? 212 : 788;
    Bytes block(file.begin() + static_cast<std::ptrdiff_t>(at),
                file.begin() + static_cast<std::ptrdiff_t>(at + covered));
    Put32(file, at + covered, HandCheck(block.data(), covered));
}

struct HandReadItem {
    std::string name, dir, tag;
    std::uint32_t size = 0, storedSize = 0;
    std::uint64_t time = 0;
    Bytes stored;
    // A mismatch is only reported here, while wrong markers throw, so tests can still look at the
    // fields of a block with a bad check.
    bool checkOk = false;
};

struct HandReadSession {
    std::string name, creator, user, key;
    std::uint32_t recordsOffset = 0, dataSize = 0, fileCount = 0, reserved = 0, totalSize = 0;
    bool checkOk = false;
    std::vector<HandReadItem> items;
};

// Reads the session whose trailer ends the file.
inline HandReadSession HandReadLast(const Bytes& file) {
    HandReadSession s;
    // With fewer than 220 bytes the subtraction wraps to a huge offset, and the first Get32 throws
    // std::out_of_range.
    std::size_t t = file.size() - 220;
    if (Get32(file, t) != 0x6A4A61A3 || Get32(file, t + 216) != 0x8CF9BF0D)
        throw std::runtime_error("no trailer");
    s.checkOk = Get32(file, t + 212) == HandCheck(file.data() + t, 212);
    s.recordsOffset = Get32(file, t + 4);
    s.dataSize = Get32(file, t + 8);
    s.fileCount = Get32(file, t + 12);
    s.reserved = Get32(file, t + 16);
    s.totalSize = Get32(file, t + 20);
    s.creator = GetShort(file, t + 24);
    s.name = GetShort(file, t + 88);
    s.user = GetShort(file, t + 152);
    s.key = GetShort(file, t + 188);
    // The offset counts from the start of the file, so engine bytes and earlier sessions before it
    // are skipped.
    std::size_t at = s.recordsOffset;
    for (std::uint32_t i = 0; i < s.fileCount; ++i) {
        HandReadItem item;
        if (Get32(file, at) != 0x6A4A61A3 || Get32(file, at + 792) != 0x8CF9BF0D)
            throw std::runtime_error("no record");
        item.checkOk = Get32(file, at + 788) == HandCheck(file.data() + at, 788);
        item.name = GetShort(file, at + 4);
        item.dir = GetShort(file, at + 260);
        item.tag = GetShort(file, at + 516);
        item.size = Get32(file, at + 772);
        item.storedSize = Get32(file, at + 776);
        // The high half is widened before the shift, because shifting a 32-bit value by 32 is
        // undefined.
        item.time = Get32(file, at + 780) | static_cast<std::uint64_t>(Get32(file, at + 784)) << 32;
        at += 796;
        item.stored.assign(file.begin() + static_cast<std::ptrdiff_t>(at),
                           file.begin() + static_cast<std::ptrdiff_t>(at + item.storedSize));
        at += item.storedSize;
        s.items.push_back(std::move(item));
    }
    // Catches a wrong file count or stored size that still led to valid markers: the last item
    // must end exactly where the trailer starts.
    if (at != t) throw std::runtime_error("records do not end at the trailer");
    return s;
}

// The same n and seed always give the same bytes, so a test can rebuild the expected data instead
// of keeping a copy.
inline Bytes Pattern(std::size_t n, std::uint32_t seed = 1) {
    Bytes b(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<std::uint8_t>((x >> 16) % 7 == 0 ? x >> 8
                                                            : 'a' + (i % 5)); // compressible, not trivial
    }
    return b;
}

} // namespace vt::test
