/*
 * Checks the movie header parser on bytes built by hand and on a corpus listed in a manifest.
 * BitWriter packs the bit fields, Body builds what follows the 8-byte prefix, and Movie adds the
 * prefix and may compress the body. Read parses the result, and whole headers are compared. Fields
 * read before a failure are kept, so damaged input is expected to give a partly filled header and
 * not an error. One more test covers the frame rate, pixel size and timer interval worked out from
 * a header.
 */
#include "swf/movie_header.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace vt {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes bits most significant first, as the header stores them.
class BitWriter {
public:
    void Bits(int count, std::uint32_t value) {
        // Each bit enters at the low end and pushes earlier ones up, so the first bit written ends
        // as the top bit of its byte. A count of 0 writes nothing, which the zero-bit rectangle
        // relies on.
        for (int i = count - 1; i >= 0; --i) {
            current_ = static_cast<std::uint8_t>(current_ << 1 | ((value >> i) & 1u));
            if (++used_ == 8) Flush();
        }
    }
    // Fills a started byte with zero bits and does nothing on a byte boundary. With 15-bit
    // coordinates the rectangle takes 5 + 4 * 15 = 65 bits, so the ninth byte holds one bit and
    // seven zeros.
    void Align() {
        if (used_ > 0) {
            current_ = static_cast<std::uint8_t>(current_ << (8 - used_));
            Flush();
        }
    }
    void Byte(std::uint8_t b) { Bits(8, b); }
    // Low byte first, unlike the bit fields. It goes through Bits, so the caller must align first
    // if the number is to start on a whole byte.
    void U16(std::uint16_t v) {
        Byte(static_cast<std::uint8_t>(v));
        Byte(static_cast<std::uint8_t>(v >> 8));
    }
    // Moves the buffer out, so the writer is finished after this call.
    Bytes Take() {
        Align();
        return std::move(bytes_);
    }

private:
    void Flush() {
        bytes_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }
    Bytes bytes_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// The part after the first 8 bytes: rectangle, rate, count and an optional first tag.
Bytes Body(int bits, std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1,
           std::uint16_t rate, std::uint16_t frames, const Bytes& tag) {
    BitWriter w;
    // The width of the coordinates is itself stored in 5 bits, so it can be 0 to 31.
    w.Bits(5, static_cast<std::uint32_t>(bits));
    // The order in the file is both x values, then both y values.
    for (auto v : {x0, x1, y0, y1}) w.Bits(bits, v);
    w.Align();
    w.U16(rate);
    w.U16(frames);
    Bytes out = w.Take();
    out.insert(out.end(), tag.begin(), tag.end());
    return out;
}

// The length is stored as given, low byte first, and is not compared with the real size, so cases
// may use any number. Only 'C' compresses the body; other letters leave it plain, which also
// allows wrong signatures to be built.
Bytes Movie(char signature, std::uint8_t version, std::uint32_t length, const Bytes& body) {
    Bytes out{static_cast<std::uint8_t>(signature),
              'W',
              'S',
              version,
              static_cast<std::uint8_t>(length),
              static_cast<std::uint8_t>(length >> 8),
              static_cast<std::uint8_t>(length >> 16),
              static_cast<std::uint8_t>(length >> 24)};
    if (signature == 'C') {
        // compressBound gives the worst case. compress then sets size to what it used, and the
        // resize below drops the unused end.
        uLongf size = compressBound(static_cast<uLong>(body.size()));
        Bytes packed(size);
        EXPECT_EQ(compress(packed.data(), &size, body.data(), static_cast<uLong>(body.size())), Z_OK);
        packed.resize(size);
        out.insert(out.end(), packed.begin(), packed.end());
    } else {
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

MovieHeader Read(const Bytes& bytes) {
    ByteViewStream stream(bytes.data(), bytes.size());
    return ReadMovieHeader(stream);
}

// The first two bytes form 0x0243 = 579, low byte first: 579 >> 6 is tag code 9, the background
// colour, and the low six bits give the body length, 3.
const Bytes kWhiteBackground{0x43, 0x02, 0xFF, 0xFF, 0xFF};
// In a whole uncompressed movie the rectangle fills bytes 8 to 16, the rate 17 and 18, the count
// 19 and 20, and the tag 21 to 25. The cut-off cases below depend on these positions.
const Bytes kBody550x400 = Body(15, 0, 11000, 0, 8000, 0x1800, 10, {0x43, 0x02, 0x12, 0x34, 0x56});

MovieHeader Expected(std::uint8_t version, std::uint32_t length, std::int32_t x0, std::int32_t x1,
                     std::int32_t y0, std::int32_t y1, std::uint16_t rate, std::uint16_t frames,
                     std::uint32_t rgb) {
    return {version, length, x0, x1, y0, y1, rate, frames, rgb};
}

TEST(ReadMovieHeader, HandMadeAndMalformedHeaders) {
    const MovieHeader full = Expected(6, 1234, 0, 11000, 0, 8000, 0x1800, 10, 0x123456);
    Bytes compressedBroken = Movie('C', 7, 99, kBody550x400);
    compressedBroken.resize(12); // the zlib stream stops early
    // Built as 'F' with no body to get a bare prefix; the letter is then changed and bytes that
    // are no zlib stream are added.
    Bytes compressedGarbage = Movie('F', 7, 99, {});
    compressedGarbage[0] = 'C';
    compressedGarbage.insert(compressedGarbage.end(), {0x12, 0x34, 0x56, 0x78, 0x9A});
    const struct {
        const char* name;
        Bytes bytes;
        // A refused signature is expected to give a default header, without even the version.
        // Coordinates are read as unsigned: 31 bits of 0x7FFFFFFF stay 2147483647 and do not
        // become -1.
        MovieHeader header;
    } cases[] = {
        {"uncompressed", Movie('F', 6, 1234, kBody550x400), full},
        {"compressed", Movie('C', 6, 1234, kBody550x400), full},
        {"another first tag",
         Movie('F', 8, 40, Body(15, 0, 11000, 0, 8000, 0x1800, 1, {0x44, 0x11, 0, 0, 0, 0})),
         Expected(8, 40, 0, 11000, 0, 8000, 0x1800, 1, 0)},
        {"black given", Movie('F', 5, 40, Body(15, 0, 11000, 0, 8000, 0x0C00, 1, {0x43, 0x02, 0, 0, 0})),
         Expected(5, 40, 0, 11000, 0, 8000, 0x0C00, 1, 0)},
        {"31-bit coordinates",
         Movie('F', 9, 60, Body(31, 0x7FFFFFFF, 1, 2, 0x40000000, 0x0100, 7, kWhiteBackground)),
         Expected(9, 60, 0x7FFFFFFF, 1, 2, 0x40000000, 0x0100, 7, 0xFFFFFF)},
        {"zero-bit rectangle", Movie('F', 4, 20, Body(0, 0, 0, 0, 0, 0x0C00, 2, kWhiteBackground)),
         Expected(4, 20, 0, 0, 0, 0, 0x0C00, 2, 0xFFFFFF)},
        {"non-zero minimum", Movie('F', 7, 20, Body(12, 100, 2100, 40, 1040, 0x1E00, 3, {})),
         Expected(7, 20, 100, 2100, 40, 1040, 0x1E00, 3, 0)},
        {"wrong first letter", Movie('Z', 6, 1234, kBody550x400), {}},
        {"wrong second letter",
         [] {
             auto b = Movie('F', 6, 1, kBody550x400);
             b[1] = 'X';
             return b;
         }(),
         {}},
        {"lower case",
         [] {
             auto b = Movie('F', 6, 1, kBody550x400);
             b[0] = 'f';
             return b;
         }(),
         {}},
        {"empty", {}, {}},
        {"signature only", {'F', 'W', 'S'}, {}},
        {"version only", {'F', 'W', 'S', 9}, Expected(9, 0, 0, 0, 0, 0, 0, 0, 0)},
        {"short length", {'C', 'W', 'S', 9, 1, 2}, Expected(9, 0, 0, 0, 0, 0, 0, 0, 0)},
        {"ends in the rectangle",
         [] {
             auto b = Movie('F', 6, 1234, kBody550x400);
             // Leaves five bytes, or 40 bits, of the rectangle. The width and both x values need
             // 35, so the first y value fails and x is kept.
             b.resize(13);
             return b;
         }(),
         Expected(6, 1234, 0, 11000, 0, 0, 0, 0, 0)},
        {"ends in the frame rate",
         [] {
             auto b = Movie('F', 6, 1234, kBody550x400);
             // Ends right after the rectangle, so the rate has no bytes at all.
             b.resize(17);
             return b;
         }(),
         Expected(6, 1234, 0, 11000, 0, 8000, 0, 0, 0)},
        {"ends in the colour",
         [] {
             auto b = Movie('F', 6, 1234, kBody550x400);
             // Leaves the tag header and one of three colour bytes; a partial colour is dropped
             // and stays 0.
             b.resize(24);
             return b;
         }(),
         Expected(6, 1234, 0, 11000, 0, 8000, 0x1800, 10, 0)},
        {"compressed, cut short", compressedBroken, Expected(7, 99, 0, 0, 0, 0, 0, 0, 0)},
        {"compressed garbage", compressedGarbage, Expected(7, 99, 0, 0, 0, 0, 0, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.bytes), c.header) << c.name;
}

TEST(ReadMovieHeader, CompressedHeaderSplitAcrossManyReads) {
    // A compressed body much longer than the header: only its start is inflated.
    Bytes body = kBody550x400;
    body.resize(100000, 0xAB);
    EXPECT_EQ(Read(Movie('C', 6, 1234, body)), Expected(6, 1234, 0, 11000, 0, 8000, 0x1800, 10, 0x123456));
}

// A stream whose reads fail after a number of bytes, like a file that cannot be read further.
class FailingStream : public Stream {
public:
    FailingStream(Bytes bytes, std::size_t failAt) : bytes_(std::move(bytes)), failAt_(failAt) {}
    // All or nothing: a read that would pass failAt_ throws without copying or moving. failAt_
    // must not exceed the size of bytes_, because nothing else bounds the copy.
    std::size_t Read(void* buffer, std::size_t count) override {
        if (position_ + count > failAt_) throw StreamError("Stream read error");
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }
    void Write(const void*, std::size_t) override { throw StreamError("Stream write error"); }
    // Ignores the request and reports the current position, so this stream only suits code that
    // reads straight on.
    std::int64_t Seek(std::int64_t, SeekOrigin) override { return static_cast<std::int64_t>(position_); }

private:
    Bytes bytes_;
    std::size_t failAt_;
    std::size_t position_ = 0;
};

TEST(ReadMovieHeader, FailingReadKeepsWhatWasRead) {
    // Byte 20 is the second half of the frame count, so the rate is kept and the count stays 0.
    FailingStream plain(Movie('F', 6, 1234, kBody550x400), 20);
    EXPECT_EQ(ReadMovieHeader(plain), Expected(6, 1234, 0, 11000, 0, 8000, 0x1800, 0, 0));
    // The limit falls just after the prefix, so the first read of compressed data throws.
    FailingStream packed(Movie('C', 6, 1234, kBody550x400), 8);
    EXPECT_EQ(ReadMovieHeader(packed), Expected(6, 1234, 0, 0, 0, 0, 0, 0, 0));
}

TEST(MovieHeaderValues, FrameRateSizeAndTimer) {
    MovieHeader h = Expected(6, 0, 0, 11000, 0, 8000, 0x1800, 1, 0);
    // The rate is stored in 256ths, so 0x1800 / 256 = 24. Sizes are stored in twentieths of a
    // pixel: 11000 / 20 = 550.
    EXPECT_EQ(MovieFrameRate(h), 24.0f);
    EXPECT_EQ(MovieFrameSize(h), (Size{550, 400}));
    // For version 2, as for an empty header, the stored rate is not used and 12 is the answer.
    h.Version = 2;
    EXPECT_EQ(MovieFrameRate(h), 12.0f);
    EXPECT_EQ(MovieFrameRate(MovieHeader{}), 12.0f);
    // The width is 29 - 10 = 19, less than one pixel, and 39 / 20 is cut to 1.
    h = Expected(6, 0, 10, 29, 0, 39, 51, 1, 0);
    EXPECT_EQ(MovieFrameSize(h), (Size{0, 1})); // whole pixels, cut toward zero
    EXPECT_FLOAT_EQ(MovieFrameRate(h), 51.0f / 256);

    // The interval is in whole milliseconds, cut and not rounded: 1000 / 12 = 83.3 gives 83, and
    // the rate 51 / 256 gives 5019 from 5019.6.
    EXPECT_EQ(FrameTimerInterval(12.0f), 83u);
    EXPECT_EQ(FrameTimerInterval(100.0f), 10u);
    EXPECT_EQ(FrameTimerInterval(51.0f / 256), 5019u); // 0.2 frames per second as stored
    EXPECT_EQ(FrameTimerInterval(0.0f), std::nullopt); // frame rate 0 leaves the timer alone
    EXPECT_EQ(FrameTimerInterval(-1.0f), std::nullopt);
    // 1000 / 1e-9 is 1e12 milliseconds, more than 32 bits can hold, so there is no interval.
    EXPECT_EQ(FrameTimerInterval(1e-9f), std::nullopt);
}

std::filesystem::path CorpusDir() {
    // The environment variable, when set, wins over the path fixed at build time.
    if (const char* dir = std::getenv("VT_SWF_CORPUS")) return dir;
    return VT_SWF_CORPUS_DIR;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    // getline yields no cell after a final tab, so an empty last column is added by hand. "a" and
    // a tab then give two cells.
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    return cells;
}

TEST(ReadMovieHeader, EveryCorpusMovieMatchesItsManifestRow) {
    const auto dir = CorpusDir();
    std::ifstream manifest(dir / "manifest.tsv");
    if (!manifest) GTEST_SKIP() << "no movie corpus at " << dir;
    std::string line;
    std::getline(manifest, line);
    const auto columns = SplitTabs(line);
    // Columns are found by their names in the first line, so their order in the manifest is free.
    auto column = [&](const char* name) {
        const auto it = std::find(columns.begin(), columns.end(), name);
        EXPECT_NE(it, columns.end()) << name;
        return static_cast<std::size_t>(it - columns.begin());
    };
    const std::size_t file = column("file"), version = column("version"), length = column("file_length"),
                      xmin = column("xmin"), xmax = column("xmax"), ymin = column("ymin"),
                      ymax = column("ymax"), rate = column("frame_rate_raw"), count = column("frame_count"),
                      rgb = column("background_rgb");
    int rows = 0;
    while (std::getline(manifest, line)) {
        if (line.empty()) continue;
        const auto cells = SplitTabs(line);
        ASSERT_GT(cells.size(), rgb) << line;
        std::ifstream in(dir / "files" / cells[file], std::ios::binary);
        ASSERT_TRUE(in) << cells[file];
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The values must follow the field order of MovieHeader. The colour is written in
        // hexadecimal, the others in decimal.
        const MovieHeader expected{
            static_cast<std::uint8_t>(std::stoul(cells[version])),
            static_cast<std::uint32_t>(std::stoul(cells[length])),
            static_cast<std::int32_t>(std::stol(cells[xmin])),
            static_cast<std::int32_t>(std::stol(cells[xmax])),
            static_cast<std::int32_t>(std::stol(cells[ymin])),
            static_cast<std::int32_t>(std::stol(cells[ymax])),
            static_cast<std::uint16_t>(std::stoul(cells[rate])),
            static_cast<std::uint16_t>(std::stoul(cells[count])),
            static_cast<std::uint32_t>(std::stoul(cells[rgb], nullptr, 16)),
        };
        EXPECT_EQ(Read(bytes), expected) << cells[file];
        ++rows;
    }
    // Without this, a manifest holding only its column names would pass with nothing compared.
    EXPECT_GT(rows, 0);
}

} // namespace
} // namespace vt
