#include "commands/underscore_escapes.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(DecodeUnderscoreEscapes, DecodesEscapesFromTheStartPosition) {
    Latin1CodePage latin1;
    const struct {
        std::string_view text;
        std::size_t start;
        std::string_view expected;
    } cases[] = {
        {"wcommand_3Aquit", 1, "wcommand:quit"},
        {"local_25_2Fa.swf", 1, "local%/a.swf"},
        {"_41_62", 1, "Ab"},
        {"_41_62", 4, "_41b"}, // before the start position nothing is decoded
        {"a_4", 1, "a_4"},     // fewer than two characters after "_": copied
        {"a_", 1, "a_"},
        {"my_file.txt", 1, "my_file.txt"}, // "f" is a digit, "i" is not: not escaped at all
        {"ok_41_zz", 1, "ok_41_zz"},
        {"caf_C3_A9", 1, "caf\xe9"}, // two-byte form
        {"_E2_82_AC", 1, "?"},       // three-byte form (the euro sign is not in Latin-1)
        {"_E4_B8_AD", 1, "?"},
        {"_80_BF", 1, "\x80\xbf"}, // stray continuation bytes stand for themselves
        {"_F0_41", 1,
         "\xf0"
         "A"},                     // four-byte lead bytes stand for themselves
        {"_E2_82", 1, "\xe2\x82"}, // a three-byte form cut short is not decoded
        {"_C3", 1, "\xc3"},
        {"", 1, ""},
        {"abc", 10, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUnderscoreEscapes(c.text, c.start, latin1), c.expected)
            << c.text << " from " << c.start;
}

TEST(DecodeUnderscoreEscapes, UnescapedCharactersStaySingleByteText) {
    Latin1CodePage latin1;
    EXPECT_EQ(DecodeUnderscoreEscapes("C:\\Donn\xe9\x65s\\a.exe", 1, latin1), "C:\\Donn\xe9\x65s\\a.exe");
    EXPECT_EQ(DecodeUnderscoreEscapes("Donn\xe9\x65s_2Fcaf_C3_A9", 1, latin1), "Donn\xe9\x65s/caf\xe9");
    EXPECT_EQ(DecodeUnderscoreEscapes("\xc3\xa9_41", 1, latin1), "\xc3\xa9"
                                                                 "A");
    // A UTF-8 form is not completed by a character written as it is.
    EXPECT_EQ(DecodeUnderscoreEscapes("_C3A", 1, latin1), "\xc3"
                                                          "A");
}

} // namespace
} // namespace vt
