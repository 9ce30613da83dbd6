// The builder against sessions it did not write, and sessions it wrote against a reader that is not
// the session library: the hand-assembled writer and reader of the session tests.
#include "tests/native/session/hand_session.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace vt {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Runs the builder through the shell and returns stdout and stderr merged, so a failed check can
// print the error text. exitCode is left untouched when the process cannot be started, so callers
// preset it to -1. args goes to the shell as written, so callers quote their paths.
std::string RunPack(const std::string& args, int& exitCode) {
    std::string command = std::string("'") + VT_PACK_EXE + "' " + args + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    int status = pclose(pipe);
    // A child ended by a signal has no exit status; -1 lies outside the 0 to 255 range of real
    // ones.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

class PackInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The random suffix gives each test its own folder, so parallel runs do not delete each
        // other's files.
        dir_ = fs::temp_directory_path() / ("vt-pack-interop-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void WriteBytes(const fs::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(PackInteropTest, InspectListsSessionsWrittenByAnIndependentWriter) {
    Bytes file(4000, 0x90); // stands in for the engine
    // 108 and 109 bytes lie on the two sides of a storage limit: small.txt is listed as raw,
    // movie.swf in session B as zlib.
    test::AppendHandSession(
        file, "A",
        {{"small.txt", "C:\\build\\", "notes", test::Pattern(108, 1), 0x01D2C3B4A5968778ull},
         {"big.bin", "", "images\\big", test::Pattern(70000, 2), 0}});
    test::AppendHandSession(file, "B",
                            {{"movie.swf", "D:\\src\\", "Main Flash Movie", test::Pattern(109, 3), 42}});
    file.insert(file.end(), 300, 0x00); // bytes after the last trailer that belong to no session
    const fs::path path = dir_ / "two.exe";
    WriteBytes(path, file);

    int exitCode = -1;
    const std::string out = RunPack("inspect '" + path.string() + "'", exitCode);
    ASSERT_EQ(exitCode, 0) << out;
    // Compressed lengths depend on the deflater, so they are computed instead of written as
    // numbers.
    const std::string bigStored = std::to_string(test::Deflate(test::Pattern(70000, 2)).size());
    const std::string movieStored = std::to_string(test::Deflate(test::Pattern(109, 3)).size());
    // Session B was appended last and is listed first. Session sizes are those before compression:
    // A shows 108 + 70000 = 70108. An item line gives name, directory, tag, size, stored size,
    // time and storage form, with empty columns kept.
    EXPECT_EQ(out, "session\tB\titems 1\tsize 109\n"
                   "item\tmovie.swf\tD:\\src\\\tMain Flash Movie\t109\t" +
                       movieStored +
                       "\t42\tzlib\n"
                       "session\tA\titems 2\tsize 70108\n"
                       "item\tsmall.txt\tC:\\build\\\tnotes\t108\t108\t" +
                       std::to_string(0x01D2C3B4A5968778ull) +
                       "\traw\n"
                       "item\tbig.bin\t\timages\\big\t70000\t" +
                       bigStored + "\t0\tzlib\n");
}

TEST_F(PackInteropTest, AnIndependentReaderReadsWhatBuildWrote) {
    const Bytes engine(3000, 0x4D);
    const Bytes movie = test::Pattern(5000, 7);
    const Bytes tiny = test::Pattern(108, 8);
    const Bytes just = test::Pattern(109, 9);
    WriteBytes(dir_ / "engine.exe", engine);
    WriteBytes(dir_ / "movie.swf", movie);
    WriteBytes(dir_ / "tiny.txt", tiny);
    WriteBytes(dir_ / "just.bin", just);
    std::ofstream(dir_ / "manifest.json") << R"({
        "engine": "engine.exe", "movie": "movie.swf",
        "settings": {"Title": "Interop"},
        "items": [{"path": "tiny.txt", "tag": "docs", "directory": "x\\"},
                  {"path": "just.bin", "tag": "", "name": "renamed.bin"}]
    })";
    int exitCode = -1;
    const std::string out =
        RunPack("build '" + (dir_ / "manifest.json").string() + "' -o '" + (dir_ / "out.exe").string() + "'",
                exitCode);
    ASSERT_EQ(exitCode, 0) << out;

    const Bytes built = ReadBytes(dir_ / "out.exe");
    // Stops the test if the output is too short, because std::equal below reads engine.size()
    // bytes of it.
    ASSERT_GT(built.size(), engine.size());
    EXPECT_TRUE(std::equal(engine.begin(), engine.end(), built.begin()));
    const test::HandReadSession s = test::HandReadLast(built);
    EXPECT_TRUE(s.checkOk);
    EXPECT_EQ(s.name, "Quorlith");
    EXPECT_EQ(s.recordsOffset, engine.size());
    // Counts neither the engine in front nor 220 further bytes of the file.
    EXPECT_EQ(s.dataSize, built.size() - 220 - engine.size());
    ASSERT_EQ(s.fileCount, 4u);
    // Adds up sizes before compression: 5000 + 50272 + 108 + 109 = 55489.
    EXPECT_EQ(s.totalSize, movie.size() + 50272 + tiny.size() + just.size());

    struct Expected {
        std::string name, dir, tag;
        const Bytes* data;
        std::size_t size;
        bool compressed;
        bool hasTime;
    };
    // The movie comes first, the settings second, then the manifest's items in their order. 108
    // bytes stay raw and 109 are compressed. The settings come from no file, so they have no time
    // and no bytes to compare with.
    const Expected expected[] = {
        {"movie.swf", "", "Main Flash Movie", &movie, movie.size(), true, true},
        {"settings.bin", "", "Ini information", nullptr, 50272, true, false},
        {"tiny.txt", "x\\", "docs", &tiny, tiny.size(), false, true},
        {"renamed.bin", "", "", &just, just.size(), true, true},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        const test::HandReadItem& item = s.items[i];
        EXPECT_TRUE(item.checkOk);
        EXPECT_EQ(item.name, expected[i].name);
        EXPECT_EQ(item.dir, expected[i].dir);
        EXPECT_EQ(item.tag, expected[i].tag);
        EXPECT_EQ(item.size, expected[i].size);
        EXPECT_EQ(item.storedSize, item.stored.size());
        EXPECT_EQ(item.time != 0, expected[i].hasTime);
        const Bytes data = expected[i].compressed ? test::Inflate(item.stored, item.size) : item.stored;
        if (expected[i].compressed) {
            // With equal lengths the size alone could not tell compressed data from raw.
            EXPECT_NE(item.stored.size(), item.size);
        }
        if (expected[i].data) {
            EXPECT_EQ(data, *expected[i].data);
        } else {
            // Title starts at byte 20 of the record. The length 8 brings the closing zero into the
            // comparison; without it the string would end after Interop.
            EXPECT_EQ(std::string(data.begin() + 20, data.begin() + 28),
                      std::string("Interop\0", 8)); // Title
        }
    }
}

} // namespace
} // namespace vt
