/*
 * Formats an exception as one line of text in a buffer of fixed size, and checks what is left of
 * the line when it does not fit.
 */
#include "engine/crash_report.h"

#include <gtest/gtest.h>
#include <string>

namespace vt {
namespace {

std::string Report(std::size_t size, std::uint32_t code, std::string_view module, std::uint64_t offset) {
    // The filler makes a missing terminator show, as the buffer would otherwise hold zeros
    // already.
    std::string buffer(size, '#');
    const std::size_t length = FormatCrashReport(buffer.data(), buffer.size(), code, module, offset);
    EXPECT_LT(length, size);
    EXPECT_EQ(buffer[length], '\0');
    return buffer.substr(0, length);
}

TEST(CrashReport, OneLineWithCodeModuleAndOffset) {
    EXPECT_EQ(Report(200, 0xC0000005, "demo.exe", 0x12A40),
              "exception 0xC0000005 in demo.exe at offset 0x00012A40\r\n");
    // No module: the offset is the address itself.
    EXPECT_EQ(Report(200, 0xC00000FD, "", 0xDEADBEEF), "exception 0xC00000FD in ? at offset 0xDEADBEEF\r\n");
}

TEST(CrashReport, ACutLineStillEndsItsLineAndNothingIsWrittenPastTheBuffer) {
    const std::string longModule(1000, 'm');
    const std::string line = Report(64, 0xC0000005, longModule, 1);
    // Of 64 bytes one is the terminator, leaving 63 characters, the last two being the line end.
    EXPECT_EQ(line.size(), 63u);
    EXPECT_TRUE(line.starts_with("exception 0xC0000005 in mmm"));
    EXPECT_TRUE(line.ends_with("\r\n"));
    EXPECT_EQ(Report(1, 0, "x", 0), "");
    char none = 'x';
    // With size 0 not even a terminator may be written.
    EXPECT_EQ(FormatCrashReport(&none, 0, 0, "x", 0), 0u);
    EXPECT_EQ(none, 'x');
}

} // namespace
} // namespace vt
