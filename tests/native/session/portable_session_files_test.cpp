/*
 * Runs the session writer and the extracting reader against real files in a temporary folder. Each
 * test gets its own folder, in which WriteEngine creates an engine file with a session behind it
 * and "out" receives the extracted files. The tests cover time conversion, extraction with stored
 * times, removal of partial files and errors for absent paths.
 */
#include "base/file_stream.h"
#include "session/exe_appender.h"
#include "session/portable_session_files.h"
#include "session/session_writer.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

namespace fs = std::filesystem;

class PortableSessionFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vt_session_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since a stale file in "out" could satisfy
        // or break the existence checks.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path WriteEngine(const std::vector<SessionItem>& items) {
        fs::path exe = dir_ / "engine.exe";
        FileStream out(exe, FileStream::Mode::Create);
        out.Write("MZ-engine", 9);
        // The session starts at offset 9, behind the engine bytes, so the reader has to cope with
        // a session that does not begin the file.
        WriteSession(out, SessionHeader{}, items);
        // Closed before the path is returned, so that the reader opens a completely written file.
        out.Close();
        return exe;
    }

    std::string SessionDir() const {
        std::string s = (dir_ / "out").string();
        for (char& c : s)
            if (c == '/') c = '\\';
        // Hands the reader a path with backslashes on every platform, so extraction on a system
        // with forward slashes also exercises the path conversion.
        return s;
    }

    fs::path dir_;
};

// File times count 100 ns steps from 1601, and 116444736000000000 of them lead up to 1970. The
// first check compares whole seconds, while the way back must reproduce every step.
TEST_F(PortableSessionFilesTest, FileTimesConvertBothWays) {
    // 2001-09-09 01:46:40 UTC is 1,000,000,000 s after 1970.
    std::uint64_t fileTime = 116444736000000000ull + 1000000000ull * 10000000ull;
    auto t = FileTimeToFileClock(fileTime);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(
                  std::chrono::file_clock::to_sys(t).time_since_epoch())
                  .count(),
              1000000000);
    EXPECT_EQ(FileClockToFileTime(t), fileTime);
}

TEST_F(PortableSessionFilesTest, ExtractsToDiskWithTheStoredTime) {
    std::uint64_t stamp = 116444736000000000ull + 1234567890ull * 10000000ull;
    std::vector<std::uint8_t> movie(100000, 'm');
    // The recorded folder differs from ExtractPath on purpose: the file is expected in "out",
    // which shows that ExtractPath decides.
    fs::path exe = WriteEngine({{"movie.swf", "C:\\elsewhere\\", "Main Flash Movie", movie, stamp},
                                {"made.txt", "", "File", {'h', 'i'}, 0}});
    TRVMExeAppender reader(std::make_shared<PortableSessionFiles>(exe));
    reader.ExtractPath = SessionDir();
    reader.Extract("Quorlith");
    fs::path extracted = dir_ / "out" / "movie.swf";
    ASSERT_TRUE(fs::exists(extracted));
    EXPECT_EQ(fs::file_size(extracted), movie.size());
    EXPECT_EQ(FileClockToFileTime(fs::last_write_time(extracted)), stamp);
    EXPECT_EQ(fs::file_size(dir_ / "out" / "made.txt"), 2u);
}

TEST_F(PortableSessionFilesTest, AbortAndFailureRemoveThePartialFile) {
    std::vector<std::uint8_t> big(200000, 'b');
    fs::path exe = WriteEngine({{"keep.txt", "", "", {'k'}, 0}, {"big.bin", "", "", big, 0}});
    TRVMExeAppender reader(std::make_shared<PortableSessionFiles>(exe));
    reader.ExtractPath = SessionDir();
    reader.OnProgressFile = [](TRVMExeAppender& a, const std::string&, int, bool& abort) {
        // Relies on progress being reported at exactly 65536 bytes, part of the way through the
        // 200000. keep.txt never reaches that count, so it is finished and must survive the abort.
        abort = a.CurrentFileDone() == 65536;
    };
    reader.Extract("Quorlith");
    EXPECT_TRUE(fs::exists(dir_ / "out" / "keep.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "big.bin"));

    // Stops one step later, at 131072, by an exception. Unlike the abort, after which Extract
    // returns normally, this has to reach the caller, and the partial file must still be gone.
    reader.OnProgressFile = [](TRVMExeAppender& a, const std::string&, int, bool&) {
        if (a.CurrentFileDone() == 131072) throw std::runtime_error("stop");
    };
    EXPECT_THROW(reader.Extract("Quorlith"), std::runtime_error);
    EXPECT_FALSE(fs::exists(dir_ / "out" / "big.bin"));
}

TEST_F(PortableSessionFilesTest, MissingSourceAndTargetFolder) {
    // Construction stands outside EXPECT_THROW, so an absent source may only fail once Extract is
    // called.
    TRVMExeAppender reader(std::make_shared<PortableSessionFiles>(dir_ / "none.exe"));
    EXPECT_THROW(reader.Extract("Quorlith"), StreamError);
    fs::path exe = WriteEngine({{"a.txt", "", "", {'a'}, 0}});
    TRVMExeAppender reader2(std::make_shared<PortableSessionFiles>(exe));
    // This folder is never created, and extraction must report that with StreamError rather than
    // create it.
    reader2.ExtractPath = SessionDir() + "\\missing";
    EXPECT_THROW(reader2.Extract("Quorlith"), StreamError);
}

} // namespace
} // namespace vt
