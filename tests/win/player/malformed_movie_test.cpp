/*
 * Feeds damaged movies, streams with false headers and, where a corpus is configured, a directory
 * of movie files to the player control, and checks that it goes on working. MalformedMovies builds
 * the damaged bytes, and one control takes them all in turn, so harm done by one can show in a
 * later one or in the good movie at the end. Each test starts OLE itself and keeps its COM objects
 * in an inner block, because they must be released before OleUninitialize.
 */
#include "swf/movie_writer.h"
#include "tests/win/player/player_test_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

// The second macro is needed because ## does not expand its operand. VT_WIDE first replaces a
// macro name by its string, and VT_WIDEN then puts the L in front of that string.
#define VT_WIDEN(text) L##text
#define VT_WIDE(text) VT_WIDEN(text)

namespace vt::test {
namespace {

using swf::ActionWriter;
using swf::MovieWriter;

std::vector<std::vector<std::uint8_t>> MalformedMovies() {
    std::vector<std::vector<std::uint8_t>> movies;
    movies.push_back({});
    movies.push_back({'F', 'W', 'S'});
    // The four bytes after the version are the file length, here 4294967295 for a file of eight
    // bytes.
    movies.push_back({'F', 'W', 'S', 6, 0xFF, 0xFF, 0xFF, 0xFF});
    // CWS announces a zlib body. The zlib header is valid, but what follows it is no deflate data,
    // so the failure comes while unpacking.
    movies.push_back({'C', 'W', 'S', 6, 100, 0, 0, 0, 0x78, 0x9C, 1, 2, 3, 4, 5});
    // The length of 20 is true, 8 header bytes and 12 more, so only the signature is wrong.
    movies.push_back({'X', 'Y', 'Z', 6, 20, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // A tag whose long length runs far past the end.
    movies.push_back(
        MovieWriter(6, 2000, 2000, 12).RawBytes({0x3F, 0x03, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2}).Finish());
    // A shape tag cut short and a placement of a character that does not exist.
    movies.push_back(
        MovieWriter(6, 2000, 2000, 12).RawTag(2, {1, 0, 0xFF}).Place(1, 77).ShowFrame().Finish());
    // Actions that lie about their lengths, jump outside the block, or pop an empty stack.
    movies.push_back(MovieWriter(6, 2000, 2000, 12)
                         .DoAction(std::vector<std::uint8_t>{0x96, 0xFF, 0xFF, 0})
                         .ShowFrame()
                         .Finish());
    // The jump offset is a little-endian signed 16-bit number: 00 80 is -32768, far before the
    // block. A player that carries on past it finds the stack empty at the first Pop.
    movies.push_back(
        MovieWriter(6, 2000, 2000, 12)
            .DoAction(ActionWriter().Raw(0x99, {0x00, 0x80}).Pop().Pop().Add2().Raw(0xFE, {1, 2}))
            .ShowFrame()
            .Finish());
    // Frame count, rate and rectangle at their extremes.
    movies.push_back(MovieWriter(6, 0, 0, 0).SetFrameCount(65535).SetFrameRateRaw(0xFFFF).Finish());
    movies.push_back(MovieWriter(6, -2000, 0x3FFFFFFF, 12)
                         .SetFrameRect(0x3FFFFFFF, -0x3FFFFFFF, 5, 4)
                         .ShowFrame()
                         .Finish());
    // A good movie truncated at every few bytes.
    swf::ShapeWriter shape;
    shape.Rectangle(0, 0, 400, 400, shape.AddSolidFill({1, 2, 3, 255}));
    const auto good = MovieWriter(6, 2000, 2000, 30)
                          .SetBackgroundColor(9, 9, 9)
                          .DefineShape(1, shape)
                          .Place(1, 1)
                          .DoAction(ActionWriter().SetVariable("a", "b").FsCommand("x", "y"))
                          .ShowFrame()
                          .Finish();
    // Cuts fall at 9, 16, 23 bytes and so on, so each piece keeps the eight fixed header bytes and
    // breaks off somewhere in the rest.
    for (std::size_t cut = 9; cut < good.size(); cut += 7)
        movies.emplace_back(good.begin(), good.begin() + cut);
    return movies;
}

TEST(MalformedMovies, LeaveTheControlUsable) {
    // Skipping returns from the test, so it comes before OleInitialize, while there is nothing to
    // undo.
    if (!StandinPlayerBuilt()) GTEST_SKIP() << "the stand-in player was not built";
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {
        // Destruction runs in reverse order: the player goes first, then its window, then the
        // trace.
        TraceFile trace;
        HostWindow host;
        HostedPlayer player;
        ASSERT_TRUE(player.Host(host.Get(), true));
        for (const auto& movie : MalformedMovies()) {
            // The results in this loop are ignored on purpose. Refusing a movie is as good as
            // playing it; what must not happen is a crash or a hang.
            player.control->LoadMovie(movie);
            PumpFor(60);
            Dib dib(50, 50, true, 0);
            player.control->Draw(dib.Dc(), RECT{0, 0, 50, 50});
            player.control->Play();
            player.control->SetVariable(L"v", L"1");
            player.control->GetVariable(L"v");
        }
        // Still a working player afterwards.
        MovieWriter movie(6, 2000, 2000, 24);
        movie.DoAction(ActionWriter().Stop().FsCommand("alive", "")).ShowFrame();
        // The command arrives only if loading, the frame's actions and the event connection all
        // still work.
        EXPECT_TRUE(player.LoadAndWaitFor(movie.Finish(), L"alive"));
    }
    OleUninitialize();
}

// The stream the control reads is outside input too: a wrong marker is refused, a length beyond the
// bytes present loads what is there.
TEST(MalformedMovies, StreamHeadersAreChecked) {
    if (!StandinPlayerBuilt()) GTEST_SKIP() << "the stand-in player was not built";
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {
        TraceFile trace;
        auto control = PlayerControl::Create();
        ASSERT_NE(control, nullptr);
        auto persist = ComPtr<IUnknown>(control->Unknown()).As<IPersistStreamInit>(IID_IPersistStreamInit);
        ASSERT_TRUE(persist);
        const auto swf = MovieWriter(6, 2000, 2000, 12).ShowFrame().Finish();
        // Builds what Load expects: a four-byte marker, a four-byte length, then the movie.
        // Writing leaves the position at the end, so without the seek Load would find nothing to
        // read.
        auto streamOf = [](std::uint32_t magic, std::uint32_t length,
                           const std::vector<std::uint8_t>& bytes) {
            ComPtr<IStream> stream;
            CreateStreamOnHGlobal(nullptr, TRUE, stream.Put());
            ULONG written = 0;
            stream->Write(&magic, 4, &written);
            stream->Write(&length, 4, &written);
            stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
            LARGE_INTEGER zero = {};
            stream->Seek(zero, STREAM_SEEK_SET, nullptr);
            return stream;
        };
        // Length and movie are right here, so the marker alone causes the refusal.
        EXPECT_TRUE(
            FAILED(persist->Load(streamOf(0x12345678, static_cast<std::uint32_t>(swf.size()), swf).Get())));
        EXPECT_EQ(persist->Load(streamOf(0x55665566, 0xFFFFFFF0u, swf).Get()), S_OK);
        // The traced size is that of the movie itself, not the length the header claimed.
        EXPECT_TRUE(trace.Has("load\t" + std::to_string(swf.size())));
        EXPECT_TRUE(FAILED(persist->Load(nullptr)));
    }
    OleUninitialize();
}

#ifdef VT_SWF_CORPUS_DIR
// Third-party movies, when the corpus is beside the checkout: each loads, plays a little and draws.
TEST(CorpusMovies, PlayAndDrawWithoutHarm) {
    if (!StandinPlayerBuilt()) GTEST_SKIP() << "the stand-in player was not built";
    // The neighbouring wide literals are joined when compiled, so a setting of "/movies" gives
    // Z:/movies, with files below it.
    const std::filesystem::path corpus = std::filesystem::path(L"Z:" VT_WIDE(VT_SWF_CORPUS_DIR)) / L"files";
    std::error_code error;
    // The overload with an error code returns false instead of throwing, so a missing directory
    // skips the test.
    if (!std::filesystem::is_directory(corpus, error)) GTEST_SKIP() << "no movie corpus";
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {

        TraceFile trace;
        HostWindow host;
        HostedPlayer player;
        ASSERT_TRUE(player.Host(host.Get(), true));
        // Counts accepted movies. One refused file is no failure, but at least one must load or
        // the test would prove nothing. Draw has to succeed for each file either way.
        int loaded = 0;
        for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> movie((std::istreambuf_iterator<char>(in)), {});
            loaded += player.control->LoadMovie(movie);
            PumpFor(30);
            Dib dib(64, 48, false, 0);
            EXPECT_EQ(player.control->Draw(dib.Dc(), RECT{0, 0, 64, 48}), S_OK) << entry.path().string();
        }
        EXPECT_GT(loaded, 0);
    }
    OleUninitialize();
}
#endif

} // namespace
} // namespace vt::test
