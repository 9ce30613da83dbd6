/*
 * Checks that session records and trailers survive encoding and decoding, and that a changed bit
 * or a missing byte makes decoding fail. The check value and the length-prefixed strings are
 * tested on plain byte vectors first, then whole blocks are encoded, read back and damaged. A
 * decoder reports a bad block through an empty result, so a caller has to test it before use.
 */
#include "session/session_format.h"

#include <gtest/gtest.h>
#include <vector>

namespace vt {
namespace {

TEST(SessionFormat, CheckValueWrapsModulo32Bits) {
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(SessionCheckValue(bytes), 18u); // ((1 * 3) + 2) * 3 + 3
    // With bytes of 255 the sum passes 32 bits at the sixteenth byte, so a hundred of them wrap
    // many times.
    std::vector<std::uint8_t> many(100, 0xFF);
    std::uint64_t v = 0;
    for (std::uint8_t b : many) v = (v * 3 + b) & 0xFFFFFFFFu;
    EXPECT_EQ(SessionCheckValue(many), v);
}

TEST(SessionFormat, ShortStringsIgnoreBytesPastTheLengthAndClampIt) {
    std::vector<std::uint8_t> field(64, 'z');
    field[0] = 3;
    EXPECT_EQ(LoadShortString(field, 0, 63), "zzz");
    field[0] = 200; // more than the field holds
    EXPECT_EQ(LoadShortString(field, 0, 63), std::string(63, 'z'));
    // The length byte here is 'z', 122: it is cut to 63 and then to the three bytes left after
    // offset 60.
    EXPECT_EQ(LoadShortString(field, 60, 63), "zzz"); // never past the buffer
    EXPECT_EQ(LoadShortString(field, 64, 63), "");
}

TEST(SessionFormat, BlocksRoundTripAndRejectDamage) {
    SessionRecord record{"f", "d\\", "t", 1000, 300, 0x0102030405060708ull};
    auto bytes = EncodeRecord(record);
    auto back = DecodeRecord(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->directory, "d\\");
    EXPECT_EQ(back->fileTime, record.fileTime);
    EXPECT_EQ(back->storedSize, 300u);
    for (std::size_t at : {0u, 5u, 787u, 788u, 795u}) {
        auto damaged = bytes;
        // One flipped bit at either end or in between must be noticed.
        damaged[at] ^= 0x40;
        EXPECT_FALSE(DecodeRecord(damaged)) << at;
    }
    // A record takes 796 bytes, so this is one byte short.
    EXPECT_FALSE(DecodeRecord(std::span<const std::uint8_t>(bytes).first(795)));

    SessionTrailer trailer{10, 20, 3, 99, "c", "Quorlith", "u", "k"};
    auto t = EncodeTrailer(trailer);
    auto tb = DecodeTrailer(t);
    ASSERT_TRUE(tb);
    EXPECT_EQ(tb->name, "Quorlith");
    EXPECT_EQ(tb->user, "u");
    EXPECT_EQ(tb->key, "k");
    EXPECT_EQ(tb->totalSize, 99u);
    t[211] ^= 1;
    EXPECT_FALSE(DecodeTrailer(t));
}

} // namespace
} // namespace vt
