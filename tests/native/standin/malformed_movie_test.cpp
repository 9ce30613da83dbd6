/*
 * Feeds damaged movies to the player and checks that it keeps what it can read and reports the
 * rest to the host. One test cuts a varied movie at each possible length, plain and compressed;
 * the other runs a table of particular kinds of damage. Either way the bytes go through Load, then
 * a few ticks and a render even when Load refused them, and host.skipped must not be empty
 * afterwards. Each case has its own host and runtime, so no reports or traces carry over.
 */
#include "recording_host.h"

#include <gtest/gtest.h>

namespace {

using vt::swf::ActionWriter;
using vt::swf::MovieWriter;
using vt::swf::ShapeWriter;

// A movie with every kind of tag the player reads, over three frames.
MovieWriter RichMovie() {
    ShapeWriter s;
    const int red = s.AddSolidFill({255, 0, 0});
    s.Rectangle(0, 0, 400, 200, red);
    s.MoveTo(500, 500).SetLine(s.AddLineStyle(20, {0, 0, 0})).CurveTo(700, 100, 900, 500);
    MovieWriter w(8, 2000, 1000, 12);
    w.SetBackgroundColor(0, 0, 255).DefineShape(1, s, 2).FrameLabel("start").Place(1, 1, 20, 20);
    // Constant 0 is "v", so this sets the variable v to "1" before tracing.
    w.DoAction(
        ActionWriter().ConstantPool({"v"}).PushConstant(0).PushString("1").SetVariable().TraceString("f0"));
    w.ShowFrame();
    // Frame two empties depth 1 and frame three puts the same shape at depth 2, so removal and
    // placing again are both played.
    w.RemoveObject2(1).DoAction(ActionWriter().FsCommand("x", "y")).ShowFrame();
    w.Place(2, 1, 100, 0).ShowFrame();
    // Returned unfinished so that the caller can choose the plain or the compressed form in
    // Finish.
    return w;
}

// Four ticks take the three frames of RichMovie past the last one. Nothing is asserted here:
// getting through is the check, also for a runtime whose Load returned false. The 64 x 32 surface
// keeps the 2:1 shape of the stage.
void PlayAndRender(standin::Runtime& runtime) {
    for (int i = 0; i < 4; ++i) runtime.Tick();
    std::vector<std::uint32_t> pixels(64 * 32);
    standin::Surface surface{pixels.data(), 64, 32, 64};
    runtime.Render(surface, {{0, 0, 64, 32}});
}

TEST(MalformedMovies, TruncatedAtEveryCutPoint) {
    for (bool compress : {false, true}) {
        const auto whole = RichMovie().Finish(compress);
        // Stops one byte short of the whole movie, so something is missing in each round and a
        // report is due.
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            SCOPED_TRACE((compress ? "CWS cut at " : "FWS cut at ") + std::to_string(cut));
            // A copy of just the kept bytes, so a read past the cut leaves the buffer instead of
            // finding the rest of the movie.
            const std::vector<std::uint8_t> part(whole.begin(),
                                                 whole.begin() + static_cast<std::ptrdiff_t>(cut));
            RecordingHost host;
            standin::Runtime runtime(host);
            const bool loaded = runtime.Load(part);
            PlayAndRender(runtime);
            EXPECT_FALSE(host.skipped.empty());
            // Past the header (8 bytes, a 7-byte rect, rate and count) what was read still plays.
            if (!compress && cut >= 8 + 11) {
                // 8 + 7 + 2 + 2 = 19 bytes. The rect takes 5 bits and four values of 12 bits, 53
                // in all, hence 7 bytes. Compressed cuts are left open, since how much of the
                // header can be unpacked does not follow from the cut.
                EXPECT_TRUE(loaded);
            }
            if (!loaded) {
                EXPECT_EQ(runtime.FrameCount(), 0);
            }
        }
    }
}

TEST(MalformedMovies, TableOfDamage) {
    struct Case {
        const char* name;
        // A function, so the movie is built only once its case runs and its name is in the trace
        // scope.
        std::function<std::vector<std::uint8_t>()> make;
        bool loads;
        // Only the first entry is compared, and an empty list means the traces are not checked,
        // not that there must be none.
        std::vector<std::string> traces; // what still plays
    };
    auto withHeader = [](std::vector<std::uint8_t> tags) {
        MovieWriter w(8, 2000, 1000, 12);
        w.RawBytes(tags);
        return w;
    };
    const Case cases[] = {
        {"wrong signature",
         [] {
             auto m = RichMovie().Finish();
             m[0] = 'X';
             return m;
         },
         false,
         {}},
        {"lzma signature",
         [] {
             auto m = RichMovie().Finish();
             m[0] = 'Z';
             return m;
         },
         false,
         {}},
        {"empty file", [] { return std::vector<std::uint8_t>{}; }, false, {}},
        {"corrupt zlib",
         [] {
             auto m = RichMovie().Finish(true);
             // The first half stays intact, enough to unpack the header, so the movie is expected
             // to load.
             for (std::size_t i = m.size() / 2; i < m.size(); ++i) m[i] ^= 0x5A;
             return m;
         },
         true,
         {}},
        {"zlib garbage from the start",
         [] {
             auto m = RichMovie().Finish(true);
             // The first 8 bytes are never compressed and stay valid, but nothing after them
             // unpacks, so there is no stage size to read and Load refuses.
             for (std::size_t i = 8; i < m.size(); ++i) m[i] = 0xFF;
             return m;
         },
         false,
         {}},
        {"tag length runs past the end",
         [&] {
             MovieWriter w(8, 2000, 1000, 12);
             w.DoAction(ActionWriter().TraceString("ok")).ShowFrame();
             // The low six bits of 0x033F are all set, which announces a four-byte length, here
             // 0x7FFFFFFF with one byte behind it. The frame before it is complete and must still
             // trace "ok".
             w.RawBytes({0x3F, 0x03, 0xFF, 0xFF, 0xFF, 0x7F, 0x96}); // DoAction claiming 2 GB
             return w.Finish();
         },
         true,
         {"ok"}},
        {"tag length short of its body",
         [&] {
             auto actions = ActionWriter().TraceString("whole").Finish();
             // The actions are longer than 3 bytes, so the next tag is read from the middle of
             // them. What follows is then unpredictable, and no trace is listed.
             std::vector<std::uint8_t> tag{0x03, 0x03}; // DoAction (12 << 6) of 3 bytes
             tag.insert(tag.end(), actions.begin(), actions.end());
             auto w = withHeader(tag);
             w.DoAction(ActionWriter().TraceString("next")).ShowFrame();
             return w.Finish();
         },
         true,
         {}},
        {"unknown tags",
         [] {
             MovieWriter w(8, 2000, 1000, 12);
             w.RawTag(39, {1, 0, 1, 0, 0, 0}).RawTag(777, {}).RawTag(69, {8, 0, 0, 0}, true);
             w.DoAction(ActionWriter().TraceString("played")).ShowFrame();
             return w.Finish();
         },
         true,
         {"played"}},
        {"unknown actions",
         [] {
             // Action codes from 0x80 up carry a length and a body, lower ones are a single byte,
             // so all three can be stepped over to reach the trace.
             return ScriptMovie(ActionWriter().Raw(0x3C).Raw(0x8E, {0, 0, 0}).Raw(0x20).TraceString("after"));
         },
         true,
         {"after"}},
        {"shape records cut short",
         [&] {
             ShapeWriter s;
             s.Rectangle(0, 0, 400, 200, s.AddSolidFill({255, 0, 0}));
             auto body = s.Body(1, 1);
             // Only the records inside the shape end early; the tags behind it can still be found,
             // so the script runs.
             body.resize(body.size() - 3);
             MovieWriter w(8, 2000, 1000, 12);
             w.RawTag(2, body).Place(1, 1).DoAction(ActionWriter().TraceString("drawn")).ShowFrame();
             return w.Finish();
         },
         true,
         {"drawn"}},
        {"shape with fill styles of unknown type",
         [&] {
             MovieWriter w(8, 2000, 1000, 12);
             w.RawTag(32, {1, 0, 0x00, 3, 0x99, 0x10, 0x00}).Place(1, 1).ShowFrame();
             return w.Finish();
         },
         true,
         {}},
        {"place of a character never defined",
         [&] {
             MovieWriter w(8, 2000, 1000, 12);
             w.Place(1, 77).RawTag(26, {0x06}).DoAction(ActionWriter().TraceString("fine")).ShowFrame();
             return w.Finish();
         },
         true,
         {"fine"}},
        {"header only",
         [] {
             auto m = MovieWriter(8, 2000, 1000, 12).Finish();
             // Even with no frame and no End tag, a complete header is enough to load.
             m.resize(m.size() - 2); // no End tag
             return m;
         },
         true,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        standin::Runtime runtime(host);
        EXPECT_EQ(runtime.Load(c.make()), c.loads);
        PlayAndRender(runtime);
        if (!c.traces.empty()) {
            // Guards front() on an empty list. A failure here ends the whole test, so later cases
            // do not run.
            ASSERT_FALSE(host.traces.empty());
            EXPECT_EQ(host.traces.front(), c.traces.front());
        }
        EXPECT_FALSE(host.skipped.empty());
    }
}

} // namespace
