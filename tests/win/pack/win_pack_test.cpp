#include "base/file_stream.h"
#include "engine/password_hash.h"
#include "session/session_listing.h"
#include "tools/pack/manifest.h"
#include "tools/pack/pack_builder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace vt {
namespace {

namespace fs = std::filesystem;

class WinPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("vt-win-pack-" + std::to_string(random()));
        fs::create_directories(dir_);
        Write("engine.exe", "MZ engine");
        Write("movie.swf", std::string(400, 'm'));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(dir_ / name, std::ios::binary) << content;
    }

    fs::path dir_;
};

// Windows paths and replacing an existing output: the second build renames over the first.
TEST_F(WinPackTest, BuildsOverAnExistingOutputAndListsIt) {
    Write("manifest.json", R"({"engine": "engine.exe", "movie": "movie.swf", "settings": {"Title": "One"}})");
    fs::path out = dir_ / "out.exe";
    BuildProjector(LoadManifest(dir_ / "manifest.json", dir_), out);
    Write("manifest.json", R"({"engine": "engine.exe", "movie": "movie.swf", "session": "Other"})");
    BuildProjector(LoadManifest(dir_ / "manifest.json", dir_), out);

    FileStream file(out, FileStream::Mode::Read);
    std::vector<ListedSession> sessions = ListSessions(file, out.string());
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].name, "Other");
    ASSERT_EQ(sessions[0].items.size(), 2u);
    EXPECT_EQ(sessions[0].items[0].tag, "Main Flash Movie");
    EXPECT_NE(sessions[0].items[0].fileTime, 0u);
    EXPECT_EQ(sessions[0].items[1].size, EngineSettings::kSize);
    file.Close();
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
    EXPECT_EQ(files, 4u); // engine, movie, manifest, out: no temporary left
}

TEST_F(WinPackTest, HashCommandAgreesWithTheEngine) {
    std::string command = std::string("\"") + VT_PACK_EXE + "\" hash secret";
    FILE* pipe = _popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[64] = {};
    std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    EXPECT_EQ(_pclose(pipe), 0);
    std::string out(buffer, n);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    EXPECT_EQ(out, std::to_string(PasswordHash("secret")));
}

} // namespace
} // namespace vt
