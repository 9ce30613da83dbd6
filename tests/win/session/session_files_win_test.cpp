/*
 * Runs session extraction against the real Windows file system. The fixture makes a folder named
 * after the process in the temp directory; WriteEngine puts an engine file with an appended
 * session there, and Reader returns a TRVMExeAppender that unpacks it into the same folder. Both
 * depend on dir_ and exe_, so SetUp must have run, and the engine must be written and closed
 * before Extract. Tests then look at the disk for contents, times and existence, while one test
 * lets the appender read the test program itself.
 */
#include "base/file_stream.h"
#include "session/exe_appender.h"
#include "session/exe_appender_win.h"
#include "session/session_writer.h"
#include "win32/text.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt {
namespace {

// Joins the two halves into one count of 100 ns units, so times can be compared and shifted with
// plain arithmetic. The high half is widened before the shift, because shifting a 32-bit value by
// 32 is undefined.
std::uint64_t ToU64(const FILETIME& t) {
    return t.dwLowDateTime | static_cast<std::uint64_t>(t.dwHighDateTime) << 32;
}

struct FileTimes {
    std::uint64_t creation = 0, access = 0, write = 0;
};

FileTimes TimesOf(const std::wstring& path) {
    // Sharing only reads makes this open fail while another handle still has the file open for
    // writing, so extraction must have closed it by now.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    FILETIME c{}, a{}, w{};
    EXPECT_TRUE(::GetFileTime(h, &c, &a, &w));
    ::CloseHandle(h);
    return {ToU64(c), ToU64(a), ToU64(w)};
}

std::uint64_t Now() {
    FILETIME t;
    ::GetSystemTimeAsFileTime(&t);
    return ToU64(t);
}

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::uint8_t> ReadAll(const std::wstring& path) {
    FileStream in(std::filesystem::path(path), FileStream::Mode::Read);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.Size()));
    in.ReadExact(bytes.data(), bytes.size());
    return bytes;
}

class SessionFilesWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
        // The process id keeps parallel runs apart. The trailing backslash is needed because file
        // names are appended to dir_ directly.
        dir_ = std::wstring(temp) + L"vt_session_win_" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
        ::CreateDirectoryW(dir_.c_str(), nullptr);
        exe_ = dir_ + L"engine.exe";
    }
    void TearDown() override {
        WIN32_FIND_DATAW found;
        // The listing also returns "." and "..", on which DeleteFileW merely fails. The files have
        // to go first, since RemoveDirectoryW refuses a folder that isn't empty.
        HANDLE h = ::FindFirstFileW((dir_ + L"*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                ::DeleteFileW((dir_ + found.cFileName).c_str());
            } while (::FindNextFileW(h, &found));
            ::FindClose(h);
        }
        ::RemoveDirectoryW(dir_.c_str());
    }

    void WriteEngine(const std::vector<SessionItem>& items) {
        FileStream out(std::filesystem::path(exe_), FileStream::Mode::Create);
        // These two bytes put the session at offset 2, so the reader has to locate it instead of
        // reading from the start of the file.
        out.Write("MZ", 2);
        WriteSession(out, SessionHeader{}, items);
        out.Close();
    }

    std::unique_ptr<TRVMExeAppender> Reader() {
        auto reader = std::make_unique<TRVMExeAppender>(std::make_shared<Win32SessionFiles>());
        // Left at its default, the appender reads the running program instead of ExeFile, as
        // OwnFileIsTheRunningProgram shows.
        reader->UseCurrentExeOnExtract = false;
        reader->ExeFile = win32::WideToAnsi(exe_);
        reader->ExtractPath = win32::WideToAnsi(dir_);
        return reader;
    }

    std::wstring dir_;
    std::wstring exe_;
};

TEST_F(SessionFilesWinTest, ExtractsFilesWithTheStoredLastWriteTime) {
    const std::uint64_t stamp = 0x01D5000000000000ull; // 2019
    std::vector<std::uint8_t> movie(150000, 'm');
    WriteEngine(
        {{"movie.swf", "C:\\build\\", "Main Flash Movie", movie, stamp}, {"made.txt", "", "File", {'x'}, 0}});
    // Taken before extraction, so a file time set by the system can't be earlier. The checks below
    // add 20000000 units, two seconds, to tolerate coarse file times.
    std::uint64_t before = Now();
    auto reader = Reader();
    reader->Extract("Quorlith");

    EXPECT_EQ(ReadAll(dir_ + L"movie.swf"), movie);
    FileTimes t = TimesOf(dir_ + L"movie.swf");
    EXPECT_EQ(t.write, stamp);
    // Only the last-write time is set (Wine keeps no creation time of its own, so the access time shows it).
    EXPECT_GE(t.access + 20000000, before);
    // A zero time leaves the file's own time.
    EXPECT_GE(TimesOf(dir_ + L"made.txt").write + 20000000, before);
}

TEST_F(SessionFilesWinTest, ExtractedFilesHoldEveryByteAroundTheWriteBlocks) {
    // Written in blocks larger than the reader's chunks: sizes on each side of both.
    const std::size_t sizes[] = {0, 1, 65536, 65537, (1u << 20) - 1, 1u << 20, (1u << 20) + 65537, 3'200'000};
    std::vector<SessionItem> items;
    // The fixed seed gives the same contents on every run. About one byte in five varies and the
    // others are 'a'.
    std::uint32_t x = 12345;
    for (std::size_t size : sizes) {
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes) {
            x = x * 1103515245u + 12345u;
            b = static_cast<std::uint8_t>((x >> 16) % 5 == 0 ? x >> 8 : 'a');
        }
        items.push_back({"item" + std::to_string(size) + ".bin", "", "", std::move(bytes), 0});
    }
    WriteEngine(items);
    auto reader = Reader();
    reader->Extract("Quorlith");
    for (const SessionItem& item : items)
        EXPECT_EQ(ReadAll(dir_ + win32::AnsiToWide(item.fileName)), item.data) << item.fileName;
}

TEST_F(SessionFilesWinTest, SourceStaysOpenForOtherWriters) {
    WriteEngine({{"a.txt", "", "File", {'a'}, 0}});
    auto reader = Reader();
    // Stays false if the callback never runs, so the test also fails when no file is offered. The
    // open inside succeeds only if the current holder of the engine file shares it for writing.
    bool opened = false;
    reader->OnExtractFile = [&](TRVMExeAppender&, std::string&, std::string&, bool&) {
        HANDLE h = ::CreateFileW(exe_.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        opened = h != INVALID_HANDLE_VALUE;
        if (opened) ::CloseHandle(h);
    };
    reader->Extract("Quorlith");
    EXPECT_TRUE(opened);
}

TEST_F(SessionFilesWinTest, AbortDeletesThePartialFile) {
    WriteEngine(
        {{"keep.txt", "", "", {'k'}, 0}, {"big.bin", "", "", std::vector<std::uint8_t>(300000, 'b'), 0}});
    auto reader = Reader();
    reader->OnProgressFile = [](TRVMExeAppender& a, const std::string&, int, bool& abort) {
        // keep.txt is one byte long and never meets this condition. big.bin meets it once 65536 of
        // its 300000 bytes are done, which needs a progress report at exactly that count.
        abort = a.CurrentFileDone() == 65536;
    };
    reader->Extract("Quorlith");
    EXPECT_TRUE(Exists(dir_ + L"keep.txt"));
    EXPECT_FALSE(Exists(dir_ + L"big.bin"));
}

TEST_F(SessionFilesWinTest, AnsiNamesUseTheSystemCodePage) {
    // The byte 0xE9 is é only in code pages such as 1252; under another one the expected name
    // would differ.
    if (::GetACP() != 1252) GTEST_SKIP() << "code page " << ::GetACP();
    WriteEngine({{"caf\xe9.txt", "", "File", {'c'}, 0}});
    auto reader = Reader();
    reader->Extract("Quorlith");
    EXPECT_TRUE(Exists(dir_ + L"caf\u00e9.txt"));
}

TEST_F(SessionFilesWinTest, OwnFileIsTheRunningProgram) {
    wchar_t own[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, own, MAX_PATH), 0u);
    TRVMExeAppender reader(std::make_shared<Win32SessionFiles>());
    try {
        reader.Extract("Quorlith");
        ADD_FAILURE() << "the test program carries no session";
    } catch (const SessionError& e) {
        EXPECT_EQ(std::string(e.what()), "Session not found on extract from " + win32::WideToAnsi(own));
    }
}

TEST_F(SessionFilesWinTest, TargetInMissingFolderFails) {
    WriteEngine({{"a.txt", "", "", {'a'}, 0}});
    auto reader = Reader();
    // dir_ ends in a backslash, so this names a subfolder that nothing has created.
    reader->ExtractPath = win32::WideToAnsi(dir_) + "missing";
    EXPECT_THROW(reader->Extract("Quorlith"), StreamError);
}

} // namespace
} // namespace vt
