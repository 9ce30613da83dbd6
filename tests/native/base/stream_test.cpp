/*
 * Checks the memory stream's behaviour at its two ends and the byte loaders' behaviour past the
 * end of their data.
 */
#include "base/bytes.h"
#include "base/stream.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Read returns a short count at the end, while ReadExact throws there.
TEST(MemoryStream, ReadsWhatWasWrittenAndStopsAtTheEnd) {
    MemoryStream s;
    s.Write("abcdef", 6);
    EXPECT_EQ(s.Size(), 6);
    s.Seek(-2, SeekOrigin::End);
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, sizeof buf), 2u);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(s.Read(buf, 1), 0u);
    EXPECT_THROW(s.ReadExact(buf, 1), StreamError);
}

TEST(MemoryStream, SeekBeforeStartFailsAndWritingPastTheEndExtends) {
    MemoryStream s;
    EXPECT_THROW(s.Seek(-1, SeekOrigin::Begin), StreamError);
    // The gap is filled on writing: one byte at position 4 makes five bytes.
    s.Seek(4, SeekOrigin::Begin);
    s.Write("x", 1);
    ASSERT_EQ(s.Bytes().size(), 5u);
    EXPECT_EQ(s.Bytes()[0], 0);
    EXPECT_EQ(s.Bytes()[4], 'x');
}

TEST(Bytes, LoadsPastTheEndGiveZero) {
    const std::uint8_t b[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(LoadU32(b, 0), 0x04030201u);
    // A load that only partly fits gives zero, not the bytes available: offset 2 leaves three of
    // the four needed.
    EXPECT_EQ(LoadU32(b, 2), 0u);
    EXPECT_EQ(LoadU32(b, 100), 0u);
    EXPECT_EQ(LoadU16(b, 4), 0u);
    EXPECT_EQ(LoadU8(b, 5), 0u);
}

} // namespace
} // namespace vt
