/*
 * Writes five bytes to a file in the Windows temporary folder and reads them back through
 * FileStream.
 */
#include "base/file_stream.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt {
namespace {

TEST(FileStream, RoundTripsThroughAWindowsFile) {
    wchar_t temp[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    std::filesystem::path path = std::filesystem::path(temp) / L"vt_file_stream_test.bin";
    {
        FileStream out(path, FileStream::Mode::Create);
        out.Write("hello", 5);
    }
    FileStream in(path, FileStream::Mode::Read);
    EXPECT_EQ(in.Size(), 5);
    char buf[5];
    in.ReadExact(buf, 5);
    EXPECT_EQ(std::string(buf, 5), "hello");
    // Closed before the delete, because an open handle can make DeleteFileW fail.
    in.Close();
    EXPECT_TRUE(DeleteFileW(path.c_str()));
}

} // namespace
} // namespace vt
