#include "recording_host.h"
#include "tools/corpus/corpus_runner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

fs::path CorpusDir() {
    return vt::corpus::DefaultCorpus();
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, sep)) out.push_back(cell);
    if (!line.empty() && line.back() == sep) out.emplace_back();
    return out;
}

// Every third-party movie loads or is refused without harm; those that load agree with the
// manifest's header values, play their first frames and draw.
TEST(Corpus, EveryMovieLoadsOrIsRefusedSafely) {
    const fs::path dir = CorpusDir();
    std::ifstream manifest(dir / "manifest.tsv");
    if (!manifest) GTEST_SKIP() << "no corpus at " << dir;
    std::string line;
    std::getline(manifest, line);
    const auto header = Split(line, '\t');
    auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    int movies = 0, loaded = 0, played = 0;
    while (std::getline(manifest, line)) {
        const auto row = Split(line, '\t');
        if (row.size() < header.size()) continue;
        const std::string file = row[column("file")];
        SCOPED_TRACE(file);
        ++movies;
        const auto bytes = ReadBytes(dir / "files" / file);
        RecordingHost host;
        standin::Runtime runtime(host);
        if (!runtime.Load(bytes)) continue;
        ++loaded;
        EXPECT_EQ(runtime.Version(), std::stoi(row[column("version")]));
        EXPECT_EQ(runtime.FrameTwips().left, std::stoi(row[column("xmin")]));
        EXPECT_EQ(runtime.FrameTwips().right, std::stoi(row[column("xmax")]));
        EXPECT_EQ(runtime.FrameTwips().top, std::stoi(row[column("ymin")]));
        EXPECT_EQ(runtime.FrameTwips().bottom, std::stoi(row[column("ymax")]));
        EXPECT_DOUBLE_EQ(runtime.FrameRate() * 256, std::stoi(row[column("frame_rate_raw")]));
        EXPECT_EQ(runtime.HeaderFrameCount(), std::stoi(row[column("frame_count")]));

        const int frames = std::min(runtime.FrameCount(), 20);
        for (int i = 0; i < frames; ++i) runtime.Tick();
        const auto stage = runtime.FrameTwips();
        const int width = std::clamp((stage.right - stage.left) / 20, 1, 1000);
        const int height = std::clamp((stage.bottom - stage.top) / 20, 1, 1000);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
        standin::Surface surface{pixels.data(), width, height, width};
        runtime.Render(surface, {{0, 0, width, height}});
        EXPECT_EQ(pixels.front() >> 24, 0xFFu);
        ++played;
    }
    std::cout << "corpus: " << movies << " movies, " << loaded << " loaded, " << played
              << " played and drew a frame\n";
    EXPECT_GT(movies, 0);
}

// Movies whose traces and pictures the player reproduces exactly, one or a few for each thing they
// test: losing one is a fault in what it covers.
TEST(Corpus, MoviesThatPlayAsTheirAuthorsExpect) {
    if (!fs::exists(CorpusDir() / "manifest.tsv")) GTEST_SKIP() << "no corpus at " << CorpusDir();
    const char* const traces[] = {
        "swfdec__trace__children.swf",                    // execution order of nested clips
        "swfdec__trace__goto1.swf",                       // goto forward and back
        "swfdec__trace__definefunction2-registers-5.swf", // registers of DefineFunction2
        "swfdec__trace__definefunction2-this.swf",
        "swfdec__trace__definefunction2-arguments.swf",
        "swfdec__trace__createEmptyMovieClip-events.swf", // clip methods and their events
        "swfdec__trace__place-object-remove-movie-move-7.swf",
        "swfdec__trace__foreach-propflags-prototype-9.swf",  // for..in and ASSetPropFlags
        "swfdec__trace__text-field-tag-variable-change.swf", // text fields bound to variables
        "swfdec__trace__version4-global.swf",                // version 4: no built-ins
        "swfdec__trace__invalid-utf8-4.swf",                 // text of old movies in the code page
        "swfdec__trace__totalframes.swf",
        "swfdec__trace__string-length-old-mb-8.swf",
        "swfdec__gnash__misc-swfc.all__swf4opcode.swf",     // the SWF 4 actions
        "swfdec__gnash__misc-mtasc.all__inheritance-7.swf", // classes, super and prototypes
        "swfdec__gnash__misc-mtasc.all__implementsOpTest-8.swf",
        "swfdec__gnash__misc-mtasc.all__pending__exception-8.swf", // try, catch and throw
        "swfdec__gnash__misc-swfmill.all__initaction_in_definesprite.swf",
        "swfdec__gnash__misc-swfc.all__gotoFrameFromInterval2.swf", // intervals
        "swfdec__trace__attachMovie-height-7.swf",                  // attached clips' initial properties
        "swfdec__gnash__misc-swfc.all__pending__matrix_accuracy_test1.swf", // wrapping positions, scales
        "swfdec__gnash__misc-swfmill.all__pending__zeroframe_definesprite.swf",
        "swfdec__gnash__misc-mtasc.all__TextFieldTest-8.swf",            // fields that size themselves
        "swfdec__gnash__misc-swfc.all__movieclip_destruction_test4.swf", // clips kept for unload
    };
    const char* const pictures[] = {
        "swfdec__image__fillstyle-order.swf",        // the fill rule
        "swfdec__image__clip-change-set-5.swf",      // clipping layers
        "swfdec__image__morph-end-6.swf",            // morph shapes
        "swfdec__image__morph-gradient-4.swf",       // gradients
        "swfdec__image__image-lossless-alpha.swf",   // lossless bitmaps with alpha
        "swfdec__image__crash-0.6.6-1x1-jpeg-6.swf", // JPEG
        "swfdec__image__negative-color-transform.swf",
        "swfdec__image__blend-mode-difference-8.swf", // blend modes
        "swfdec__image__blend-mode-erase-8.swf",
        "swfdec__image__gradient-end-duplication.swf", // gradient stops out of order
    };
    auto run = [](const char* file) {
        vt::corpus::RunOptions options;
        options.corpus = CorpusDir();
        options.only = file;
        const auto result = vt::corpus::RunCorpus(options);
        EXPECT_TRUE(result && result->movies.size() == 1) << file;
        return result && result->movies.size() == 1 ? result->movies.front() : vt::corpus::MovieResult{};
    };
    for (const char* file : traces) {
        const auto m = run(file);
        EXPECT_TRUE(m.traceExact) << file << "\n" << testing::PrintToString(m.actual);
    }
    for (const char* file : pictures) {
        const auto m = run(file);
        EXPECT_TRUE(m.pictureRight) << file << ": " << m.pictureShare;
    }
}

} // namespace
