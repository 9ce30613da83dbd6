#include "standin/player/core/swf_reader.h"
#include "swf/movie_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using vt::swf::ActionWriter;
using vt::swf::MovieWriter;
using vt::swf::ShapeWriter;

// Shared by Read and the tests, and emptied at each Read, so it describes the latest movie only.
std::vector<std::string> reports;

standin::Movie Read(const std::vector<std::uint8_t>& bytes) {
    reports.clear();
    auto movie = standin::ReadMovie(bytes, [](const std::string& what) { reports.push_back(what); });
    EXPECT_TRUE(movie.has_value());
    // A movie that cannot be read fails the test above, then an empty one is returned so that the
    // caller can go on.
    return movie.value_or(standin::Movie{});
}

const standin::Shape& ShapeOf(const standin::Movie& movie, std::uint16_t id) {
    // Static because a reference to it may be returned. Otherwise the reference points into the
    // movie, which must stay alive while the shape is used.
    static const standin::Shape none;
    const auto* c = movie.Find(id);
    const auto* s = c ? std::get_if<standin::ShapeDef>(c) : nullptr;
    EXPECT_NE(s, nullptr) << "shape " << id;
    return s ? s->shape : none;
}

// The top byte is made unsigned before the shift; as a plain int, a value of 0x80 or more would
// run into the sign bit. The caller must make sure that four bytes exist at this position.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(SwfWriter, HeaderHoldsWhatWasAskedFor) {
    MovieWriter w(8, 11000, 8000, 24);
    w.ShowFrame().ShowFrame().ShowFrame();
    const auto fws = w.Finish();
    ASSERT_GE(fws.size(), 8u);
    EXPECT_EQ(std::string(fws.begin(), fws.begin() + 3), "FWS");
    EXPECT_EQ(fws[3], 8);
    EXPECT_EQ(Le32(fws, 4), fws.size());

    const standin::Movie movie = Read(fws);
    EXPECT_EQ(movie.version, 8);
    EXPECT_EQ(movie.frameTwips.right, 11000);
    EXPECT_EQ(movie.frameTwips.bottom, 8000);
    EXPECT_DOUBLE_EQ(movie.frameRate, 24);
    EXPECT_EQ(movie.headerFrameCount, 3);
    EXPECT_EQ(movie.root.frames.size(), 3u);
    EXPECT_TRUE(reports.empty());
}

TEST(SwfWriter, CompressedMovieInflatesToTheUncompressedOne) {
    MovieWriter w(6, 2000, 1000, 12);
    w.SetBackgroundColor(1, 2, 3).DoAction(ActionWriter().TraceString("hello")).ShowFrame();
    const auto fws = w.Finish(false);
    const auto cws = w.Finish(true);
    EXPECT_EQ(std::string(cws.begin(), cws.begin() + 3), "CWS");
    // A compressed movie still states its uncompressed length, not its own size.
    EXPECT_EQ(Le32(cws, 4), fws.size());
    // The first eight bytes are never compressed, so only the rest is unpacked and compared.
    std::vector<std::uint8_t> inflated(fws.size() - 8);
    uLongf size = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(uncompress(inflated.data(), &size, cws.data() + 8, static_cast<uLong>(cws.size() - 8)), Z_OK);
    EXPECT_TRUE(std::equal(inflated.begin(), inflated.end(), fws.begin() + 8));
    EXPECT_EQ(Read(cws).background, 0x010203u);
}

TEST(SwfWriter, TagsRoundTripThroughTheReader) {
    ShapeWriter square;
    const int red = square.AddSolidFill({255, 0, 0});
    square.Rectangle(0, 0, 400, 200, red);
    ShapeWriter curve;
    const int green = curve.AddSolidFill({0, 255, 0, 128});
    const int line = curve.AddLineStyle(40, {0, 0, 255});
    curve.MoveTo(100, 100).SetFill1(green).SetLine(line).CurveTo(300, -50, 500, 100).LineTo(100, 100);

    const auto actions = ActionWriter().FsCommand("quit", "now").Finish();
    MovieWriter w(7, 4000, 3000, 12);
    // The last argument of DefineShape is the version of the shape tag. The curve uses 3, the
    // first whose colours carry alpha.
    w.DefineShape(1, square, 1).DefineShape(2, curve, 3).FrameLabel("start").Place(1, 1, 20, 40);
    vt::swf::Matrix m;
    m.scaleX = 2;
    m.scaleY = 0.5;
    m.translateX = -60;
    w.PlaceObject2({2, std::uint16_t{2}, m, false}).DoAction(actions).ShowFrame();
    // The argument is a depth: this takes away the square placed at depth 1.
    w.RemoveObject2(1).ShowFrame();

    const standin::Movie movie = Read(w.Finish());
    EXPECT_TRUE(reports.empty());
    ASSERT_EQ(movie.characters.size(), 2u);
    const auto& sq = ShapeOf(movie, 1);
    ASSERT_EQ(sq.fills.size(), 1u);
    EXPECT_EQ(sq.fills[0].argb, 0xFFFF0000u);
    ASSERT_EQ(sq.edges.size(), 4u);
    // The reader numbers fills from 0 and uses -1 for a side without one.
    EXPECT_EQ(sq.edges[0].fill1, 0);
    EXPECT_EQ(sq.edges[0].fill0, -1);
    // The rectangle runs right, then down, so the second edge ends at the far corner (400, 200)
    // and the fourth closes at the origin.
    EXPECT_DOUBLE_EQ(sq.edges[1].x1, 400);
    EXPECT_DOUBLE_EQ(sq.edges[1].y1, 200);
    EXPECT_DOUBLE_EQ(sq.edges[3].x1, 0);
    EXPECT_DOUBLE_EQ(sq.edges[3].y1, 0);

    const auto& cv = ShapeOf(movie, 2);
    ASSERT_EQ(cv.edges.size(), 2u);
    EXPECT_TRUE(cv.edges[0].curved);
    EXPECT_DOUBLE_EQ(cv.edges[0].cx, 300);
    EXPECT_DOUBLE_EQ(cv.edges[0].cy, -50);
    EXPECT_DOUBLE_EQ(cv.edges[0].x1, 500);
    // Alpha comes first: 128 is 0x80, then red 0, green 255 and blue 0. Colours given without
    // alpha read back as 0xFF.
    EXPECT_EQ(cv.fills[0].argb, 0x8000FF00u);
    ASSERT_EQ(cv.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(cv.lines[0].width, 40);
    EXPECT_EQ(cv.edges[1].line, 0);

    using Kind = standin::ControlTag::Kind;
    ASSERT_EQ(movie.root.frames.size(), 2u);
    const auto& f0 = movie.root.frames[0];
    ASSERT_EQ(f0.labels, std::vector<std::string>{"start"});
    // The label is kept apart from the tags, which leaves two placements and the script.
    ASSERT_EQ(f0.tags.size(), 3u);
    ASSERT_EQ(f0.tags[0].kind, Kind::Place);
    EXPECT_EQ(f0.tags[0].place.depth, 1);
    EXPECT_EQ(f0.tags[0].place.character, 1);
    EXPECT_DOUBLE_EQ(f0.tags[0].place.matrix->tx, 20);
    EXPECT_DOUBLE_EQ(f0.tags[0].place.matrix->ty, 40);
    EXPECT_DOUBLE_EQ(f0.tags[1].place.matrix->a, 2);
    EXPECT_DOUBLE_EQ(f0.tags[1].place.matrix->d, 0.5);
    EXPECT_DOUBLE_EQ(f0.tags[1].place.matrix->tx, -60);
    ASSERT_EQ(f0.tags[2].kind, Kind::Action);
    // The reader gives a script as an offset and length into the movie's data, so the bytes are
    // compared there.
    EXPECT_TRUE(std::equal(actions.begin(), actions.end(),
                           movie.data->begin() + static_cast<std::ptrdiff_t>(f0.tags[2].code.offset)));
    EXPECT_EQ(f0.tags[2].code.length, actions.size());
    ASSERT_EQ(movie.root.frames[1].tags.size(), 1u);
    EXPECT_EQ(movie.root.frames[1].tags[0].kind, Kind::Remove);
}

TEST(SwfWriter, NewStylesStartAFreshStyleSet) {
    ShapeWriter s;
    const int a = s.AddSolidFill({1, 1, 1});
    s.Rectangle(0, 0, 100, 100, a);
    s.NewStyles();
    const int b = s.AddSolidFill({2, 2, 2});
    s.Rectangle(200, 0, 100, 100, b);
    MovieWriter w(8, 1000, 1000, 1);
    w.DefineShape(5, s, 2).ShowFrame();
    const standin::Movie movie = Read(w.Finish());
    const auto& shape = ShapeOf(movie, 5);
    // The reader joins the style sets into one list, so the fill of the second set becomes index
    // 1. Edges 0 to 3 belong to the first square and 4 to 7 to the second.
    ASSERT_EQ(shape.fills.size(), 2u);
    ASSERT_EQ(shape.edges.size(), 8u);
    EXPECT_EQ(shape.edges[0].fill1, 0);
    EXPECT_EQ(shape.edges[7].fill1, 1);
    EXPECT_EQ(shape.fills[1].argb, 0xFF020202u);
}

TEST(ActionWriter, BranchOffsetsCountFromTheEndOfTheBranch) {
    // Labels take no bytes of their own, so "top" is 0 and "end" is 11. The jump names a label
    // that comes later, so offsets can only be settled in Finish.
    const auto bytes = ActionWriter().Label("top").Jump("end").Stop().If("top").Label("end").Finish();
    // Jump at 0..4, Stop at 5, If at 6..10, End at 11.
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes[0], 0x99);
    // The cast to 16 bits restores the sign, which the backward branch below needs.
    EXPECT_EQ(static_cast<std::int16_t>(bytes[3] | bytes[4] << 8), 6); // 5 -> 11
    EXPECT_EQ(bytes[6], 0x9D);
    EXPECT_EQ(static_cast<std::int16_t>(bytes[9] | bytes[10] << 8), -11); // 11 -> 0
    EXPECT_EQ(bytes.back(), 0);
    // A label that is never defined is only noticed by Finish, which throws.
    EXPECT_THROW(ActionWriter().Jump("nowhere").Finish(), std::logic_error);
}

TEST(ActionWriter, PushChoosesIntegerOrDouble) {
    // Finish(false) leaves off the closing zero byte. The length 5 covers the type byte 7 and four
    // bytes of integer, low byte first.
    const auto integer = ActionWriter().PushNumber(-5).Finish(false);
    EXPECT_EQ(integer, (std::vector<std::uint8_t>{0x96, 5, 0, 7, 0xFB, 0xFF, 0xFF, 0xFF}));
    const auto half = ActionWriter().PushNumber(0.5).Finish(false);
    // 0.5 = 0x3FE0000000000000, high word first.
    EXPECT_EQ(half, (std::vector<std::uint8_t>{0x96, 9, 0, 6, 0, 0, 0xE0, 0x3F, 0, 0, 0, 0}));
}

TEST(MovieWriter, RawTagsUseTheLongFormWhenAsked) {
    MovieWriter w(6, 100, 100, 1);
    // Two bytes would fit the short form; the last argument forces the long one.
    w.RawTag(200, {1, 2}, true);
    const auto bytes = w.Finish();
    const standin::Movie movie = Read(bytes);
    // After header (8) + rect + rate + count comes the long tag header.
    const std::size_t tag = bytes.size() - 2 - 8;
    EXPECT_EQ(bytes[tag] | bytes[tag + 1] << 8, 200 << 6 | 0x3F);
    EXPECT_EQ(Le32(bytes, tag + 2), 2u);
    // The reader does not know code 200 and reports it once, by number.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("200"), std::string::npos);
}

TEST(ShapeWriter, RefusesEdgesTooLongForARecord) {
    ShapeWriter s;
    // 65535 is the longest step that fits the 17-bit signed field of an edge record. The limit
    // applies to the step and not the position, and it is checked in Body, so LineTo accepts
    // 70000.
    s.MoveTo(0, 0).LineTo(65535, 0);
    EXPECT_NO_THROW(s.Body(1, 1));
    s.LineTo(0, 0).LineTo(70000, 0);
    EXPECT_THROW(s.Body(1, 1), std::length_error);
}

} // namespace
