/*
 * Writes matrices, colour transforms and rectangles to bytes, reads them back, and checks both the
 * values and where the reader stopped. TagReader is then run over hand-made tag streams, whole and
 * damaged, and a callback gathers its reports. The last test opens complete movies from the
 * writer, plain and compressed. Damage is expected to show as an overrun flag or a report.
 */
#include "swf/movie_reader.h"
#include "swf/movie_writer.h"
#include "swf/records.h"

#include <gtest/gtest.h>

namespace {

using namespace vt::swf;

TEST(SwfRecords, MatricesRoundTrip) {
    // The fractions are halves and quarters, which binary fixed point holds exactly, so the values
    // can be compared without a tolerance.
    const Matrix cases[] = {
        {},
        {2, 0.5, 0, 0, -60, 7},
        {1, 1, 0.25, -0.75, 0, 0},
        {-1.5, 3, 1, -2, 123456, -98765},
        {1, 1, 0, 0, 0, 0},
    };
    for (const Matrix& m : cases) {
        std::vector<std::uint8_t> bytes;
        WriteMatrix(bytes, m);
        bytes.push_back(0xAB); // the next field starts on the byte after the record
        BitReader in(bytes);
        EXPECT_EQ(ReadMatrix(in), m);
        EXPECT_EQ(in.U8(), 0xAB);
        EXPECT_FALSE(in.overrun());
    }
}

TEST(SwfRecords, ColourTransformsRoundTripWithAndWithoutAlpha) {
    const ColourTransform cases[] = {
        {},
        {128, 256, 0, 256, 0, 0, 0, 0},
        {256, 256, 256, 64, 80, -80, 255, -255},
        {-256, 512, 1, 0, 1, 2, 3, 4},
    };
    for (const bool alpha : {false, true}) {
        for (ColourTransform t : cases) {
            // Without alpha the reader fills in a multiplier of 256, which means unchanged, and an
            // addition of 0. The expected value must hold the same.
            if (!alpha) t.multA = 256, t.addA = 0; // not stored without alpha
            std::vector<std::uint8_t> bytes;
            WriteColourTransform(bytes, t, alpha);
            BitReader in(bytes);
            EXPECT_EQ(ReadColourTransform(in, alpha), t);
            EXPECT_EQ(in.Remaining(), 0u);
            EXPECT_FALSE(in.overrun());
        }
    }
}

TEST(SwfRecords, RectsRoundTripAndAShortOneOverruns) {
    std::vector<std::uint8_t> bytes;
    WriteRect(bytes, -20, 11000, 5, 8000);
    BitReader in(bytes);
    EXPECT_EQ(ReadRect(in), (TwipsRect{-20, 11000, 5, 8000}));
    EXPECT_FALSE(in.overrun());
    // The last byte still holds part of the rectangle, so losing one byte is enough to overrun.
    bytes.pop_back();
    BitReader cut(bytes);
    ReadRect(cut);
    EXPECT_TRUE(cut.overrun());
}

std::vector<std::uint8_t> Tags(std::initializer_list<std::uint8_t> bytes) {
    return bytes;
}

TEST(SwfTagReader, WalksShortAndLongTagsAndStopsAtDamage) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        std::vector<std::pair<unsigned, std::size_t>> tags; // code, body length
        bool reported;
    };
    // A tag header is a 16-bit number, low byte first: 0x033F >> 6 is code 12, and low bits of 63
    // mean that a four-byte length follows. In 0x0305 the length is 5 with two bytes left, so the
    // body is cut to 2 and reported. A header or length that is itself cut gives no tag. The end
    // tag is handed out as {0, 0} before the walk stops.
    const Case cases[] = {
        {"short and long form",
         Tags({0x43, 0x02, 1, 2, 3, 0x3F, 0x03, 2, 0, 0, 0, 9, 9, 0x00, 0x00}),
         {{9, 3}, {12, 2}, {0, 0}},
         false},
        {"half a tag header", Tags({0x40, 0x00, 0x40}), {{1, 0}}, true},
        {"long length cut", Tags({0x3F, 0x03, 2, 0}), {}, true},
        {"body claims more than is left", Tags({0x05, 0x03, 1, 2}), {{12, 2}}, true},
        {"huge long length", Tags({0x3F, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0x96}), {{12, 1}}, true},
        {"empty", Tags({}), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> reports;
        const Report report = [&](const std::string& what) { reports.push_back(what); };
        TagReader reader(c.data, 0, report);
        std::vector<std::pair<unsigned, std::size_t>> got;
        Tag tag;
        while (reader.Next(tag)) got.emplace_back(static_cast<unsigned>(tag.code), tag.body.size());
        EXPECT_EQ(got, c.tags);
        EXPECT_EQ(!reports.empty(), c.reported);
        // Once the walk has ended, further calls must keep returning false.
        EXPECT_FALSE(reader.Next(tag));
    }
}

TEST(SwfMovieReader, OpensWhatTheWriterWrites) {
    MovieWriter w(7, 4000, 3000, 24);
    w.SetBackgroundColor(1, 2, 3).ShowFrame().ShowFrame();
    for (const bool compress : {false, true}) {
        // Finish is called twice on one writer, so it must leave the writer's content usable.
        const auto bytes = w.Finish(compress);
        std::vector<std::string> reports;
        const auto movie = OpenMovie(bytes, [&](const std::string& what) { reports.push_back(what); });
        ASSERT_TRUE(movie);
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(movie->compressed, compress);
        EXPECT_EQ(movie->version, 7);
        // The declared length counts the 8-byte prefix and the unpacked data, so it is the same
        // for both forms.
        EXPECT_EQ(movie->declaredLength, movie->data.size() + 8);
        EXPECT_EQ(movie->frame, (TwipsRect{0, 4000, 0, 3000}));
        EXPECT_EQ(movie->frameRateRaw, 24 * 256);
        EXPECT_EQ(movie->frameCount, 2);
        // The data begins with the rectangle, rate and count; tagsOffset skips them to the first
        // tag.
        TagReader tags(movie->data, movie->tagsOffset, [](const std::string&) {});
        Tag tag;
        ASSERT_TRUE(tags.Next(tag));
        EXPECT_EQ(tag.code, TagCode::SetBackgroundColor);
        EXPECT_EQ(std::vector<std::uint8_t>(tag.body.begin(), tag.body.end()),
                  (std::vector<std::uint8_t>{1, 2, 3}));
    }
}

} // namespace
