#include "recording_host.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

fs::path CorpusDir() {
    if (const char* dir = std::getenv("VT_SWF_CORPUS")) return dir;
    return VT_SWF_CORPUS_DIR;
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
    int movies = 0, loaded = 0, played = 0, tracesMatch = 0, withTraces = 0;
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

        std::ifstream expected(dir / "expected" / (file + ".trace"));
        if (expected) {
            ++withTraces;
            std::string want((std::istreambuf_iterator<char>(expected)), std::istreambuf_iterator<char>());
            std::string got;
            for (const auto& t : host.traces) got += t + "\n";
            if (got == want) ++tracesMatch;
        }
    }
    std::cout << "corpus: " << movies << " movies, " << loaded << " loaded, " << played
              << " played and drew a frame, " << tracesMatch << " of " << withTraces
              << " traced what their authors expect\n";
    EXPECT_GT(movies, 0);
}

} // namespace
