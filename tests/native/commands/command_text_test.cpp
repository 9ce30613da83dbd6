/*
 * Pins down the text rules that command arguments go through: trimming, number parsing, cutting at
 * commas and reading key codes. The narrow and the UTF-16 forms are both exercised.
 * ArgNumberOrVariable joins these steps, since it cuts an item, tries it as a number and then asks
 * a MovieVariables for it, which MapVariables supplies from a plain map.
 */
#include "commands/arg_items.h"
#include "commands/command_text.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace vt {
namespace {

TEST(ParseWholeNumber, AcceptsTheNumberFormsOfTheMovie) {
    // The sign comes before the hex prefix, so "-$10" is -(16). Hex may fill all 32 bits and
    // wraps, which makes "$FFFFFFFF" -1, while decimal 2147483648 is out of range and gives
    // nullopt. Leading blanks are accepted, trailing ones are not.
    const std::pair<std::string_view, std::optional<std::int32_t>> cases[] = {
        {"0", 0},
        {"  42", 42},
        {"-17", -17},
        {"+8", 8},
        {"$1B", 27},
        {"x1b", 27},
        {"0X10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12 ", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseWholeNumber(text), expected) << text;
}

TEST(LeadingNumber, TakesTheDigitsAtTheStart) {
    EXPECT_EQ(LeadingNumber("42.5"), 42);
    EXPECT_EQ(LeadingNumber(" -3px"), -3);
    EXPECT_EQ(LeadingNumber("px3"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
    // The text is 2147483647 with a 9 appended; the result stays at the int32 maximum instead of
    // wrapping.
    EXPECT_EQ(LeadingNumber("21474836479"), 2147483647);
}

TEST(TrimText, RemovesSpacesAndControlCharactersAtBothEnds) {
    EXPECT_EQ(TrimText("\t\r\n  a b \x01"), "a b");
    EXPECT_EQ(TrimText("   "), "");
    // Where char is signed, 0xE9 is negative, so a plain signed comparison with the space would
    // trim it by mistake.
    EXPECT_EQ(TrimText("\xe9"), "\xe9");
}

TEST(ArgItem, CutsAtCommasAndRepeatsTheLastItem) {
    EXPECT_EQ(ArgItem("a,b", 1), "a");
    EXPECT_EQ(ArgItem("a,b", 2), "b");
    EXPECT_EQ(ArgItem("a,b", 3), "b");
    EXPECT_EQ(ArgItem("a,b", 4), "b");
    // Items keep their blanks, and a trailing comma opens one more, empty item: item 2 is " b "
    // and item 3 is "".
    EXPECT_EQ(ArgItem(" a , b ,", 2), " b ");
    EXPECT_EQ(ArgItem(" a , b ,", 3), "");
    EXPECT_EQ(ArgItem("", 1), "");
    EXPECT_EQ(ArgItem("", 5), "");
    EXPECT_EQ(ArgItem(",,", 2), "");
    EXPECT_EQ(ArgItem("solo", 0), "solo");
}

TEST(ArgItemCount, CountsCommasPlusOne) {
    // Empty text has no items at all, although ArgItem still answers "" for it.
    EXPECT_EQ(ArgItemCount(""), 0u);
    EXPECT_EQ(ArgItemCount("a"), 1u);
    EXPECT_EQ(ArgItemCount(",,"), 3u);
}

class MapVariables : public MovieVariables {
public:
    // The transparent comparator std::less<> lets find take a u16string_view without building a
    // string first.
    std::map<std::u16string, std::u16string, std::less<>> values;
    std::optional<std::u16string> GetVariable(std::u16string_view name) override {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void SetVariable(std::u16string_view, std::u16string_view) override {}
};

TEST(ArgNumberOrVariable, FallsBackFromNumberToVariableToLeadingDigits) {
    MapVariables vars;
    vars.values = {{u"w", u"640"}, {u"h", u"$1E0"}, {u"z", u"12abc"},
                   {u"e", u""},    {u"", u"5"},     {u"\u00e9\u8def", u"7"}};
    // Item 3 is h, whose value "$1E0" is 256 + 224 = 480. Item 4 is z, whose "12abc" is no whole
    // number, so its leading digits give 12. A missing variable and an empty value both end at 0.
    const std::u16string_view args = u"10,w,h,z,missing,e,,\u00e9\u8def,\uff11";
    EXPECT_EQ(ArgNumberOrVariable(args, 1, vars), 10);
    EXPECT_EQ(ArgNumberOrVariable(args, 2, vars), 640);
    EXPECT_EQ(ArgNumberOrVariable(args, 3, vars), 480);
    EXPECT_EQ(ArgNumberOrVariable(args, 4, vars), 12);
    EXPECT_EQ(ArgNumberOrVariable(args, 5, vars), 0);
    EXPECT_EQ(ArgNumberOrVariable(args, 6, vars), 0);
    // An empty item is looked up as a variable too.
    EXPECT_EQ(ArgNumberOrVariable(args, 7, vars), 5);
    // A name outside the single-byte code pages is found as it is.
    EXPECT_EQ(ArgNumberOrVariable(args, 8, vars), 7);
    // A fullwidth digit is no digit.
    EXPECT_EQ(ArgNumberOrVariable(args, 9, vars), 0);
}

// The UTF-16 forms follow the same rules as the single-byte ones; units beyond ASCII are never
// letters to fold, blanks to trim or digits.
TEST(CommandText, Utf16FormsKeepEveryCharacter) {
    EXPECT_EQ(AsciiLower(u"AbC\u00c9\u65e5"), u"abc\u00c9\u65e5");
    EXPECT_TRUE(EqualsIgnoreCase(u"Caf\u00e9", u"CAF\u00e9"));
    EXPECT_FALSE(EqualsIgnoreCase(u"\u00e9", u"\u00c9"));
    EXPECT_TRUE(StartsWithIgnoreCase(u"WCommand:x", u"wcommand:"));
    EXPECT_EQ(TrimText(u"\t \u3000x\u00a0 \n"), u"\u3000x\u00a0");
    EXPECT_EQ(RemoveChars(u"a_b c\u65e5", u" _"), u"abc\u65e5");
    // The blank is skipped, the sign is kept, and $1b is 16 + 11, so the result is -27.
    EXPECT_EQ(ParseWholeNumber(u" -$1b"), -27);
    EXPECT_EQ(ParseWholeNumber(u"1\u0661"), std::nullopt);
    EXPECT_EQ(LeadingNumber(u"42\u65e5"), 42);
    EXPECT_EQ(DecimalText(-1234567890123), u"-1234567890123");
    EXPECT_EQ(ArgItem(u"\u65e5,\u672c", 2), u"\u672c");
    EXPECT_EQ(ArgItemCount(u"\u65e5,\u672c,"), 3u);
}

TEST(KeyCodeFromText, OneCharacterIsItsCodeOtherwiseANumber) {
    // A single character is taken as a code before any number parsing, so "1" is 49 and not 1;
    // "16" has two characters and is read as a number.
    EXPECT_EQ(KeyCodeFromText("1"), 49);
    EXPECT_EQ(KeyCodeFromText("A"), 65);
    // The character must be widened as unsigned, or a signed char would give -1.
    EXPECT_EQ(KeyCodeFromText("\xff"), 255);
    EXPECT_EQ(KeyCodeFromText("16"), 16);
    EXPECT_EQ(KeyCodeFromText("$20"), 32);
    EXPECT_EQ(KeyCodeFromText("ab"), std::nullopt);
    EXPECT_EQ(KeyCodeFromText(""), std::nullopt);
}

} // namespace
} // namespace vt
