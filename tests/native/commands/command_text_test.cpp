#include "commands/arg_items.h"
#include "commands/command_text.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace vt {
namespace {

TEST(ParseWholeNumber, AcceptsTheNumberFormsOfTheMovie) {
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
    EXPECT_EQ(LeadingNumber("21474836479"), 2147483647);
}

TEST(TrimText, RemovesSpacesAndControlCharactersAtBothEnds) {
    EXPECT_EQ(TrimText("\t\r\n  a b \x01"), "a b");
    EXPECT_EQ(TrimText("   "), "");
    EXPECT_EQ(TrimText("\xe9"), "\xe9");
}

TEST(ArgItem, CutsAtCommasAndRepeatsTheLastItem) {
    EXPECT_EQ(ArgItem("a,b", 1), "a");
    EXPECT_EQ(ArgItem("a,b", 2), "b");
    EXPECT_EQ(ArgItem("a,b", 3), "b");
    EXPECT_EQ(ArgItem("a,b", 4), "b");
    EXPECT_EQ(ArgItem(" a , b ,", 2), " b ");
    EXPECT_EQ(ArgItem(" a , b ,", 3), "");
    EXPECT_EQ(ArgItem("", 1), "");
    EXPECT_EQ(ArgItem("", 5), "");
    EXPECT_EQ(ArgItem(",,", 2), "");
    EXPECT_EQ(ArgItem("solo", 0), "solo");
}

TEST(ArgItemCount, CountsCommasPlusOne) {
    EXPECT_EQ(ArgItemCount(""), 0u);
    EXPECT_EQ(ArgItemCount("a"), 1u);
    EXPECT_EQ(ArgItemCount(",,"), 3u);
}

class MapVariables : public MovieVariables {
public:
    std::map<std::string, std::string, std::less<>> values;
    std::optional<std::string> GetVariable(std::string_view name) override {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void SetVariable(std::string_view, std::string_view) override {}
};

TEST(ArgNumberOrVariable, FallsBackFromNumberToVariableToLeadingDigits) {
    MapVariables vars;
    vars.values = {{"w", "640"}, {"h", "$1E0"}, {"z", "12abc"}, {"e", ""}, {"", "5"}};
    EXPECT_EQ(ArgNumberOrVariable("10,w,h,z,missing,e,", 1, vars), 10);
    EXPECT_EQ(ArgNumberOrVariable("10,w,h,z,missing,e,", 2, vars), 640);
    EXPECT_EQ(ArgNumberOrVariable("10,w,h,z,missing,e,", 3, vars), 480);
    EXPECT_EQ(ArgNumberOrVariable("10,w,h,z,missing,e,", 4, vars), 12);
    EXPECT_EQ(ArgNumberOrVariable("10,w,h,z,missing,e,", 5, vars), 0);
    EXPECT_EQ(ArgNumberOrVariable("10,w,h,z,missing,e,", 6, vars), 0);
    // An empty item is looked up as a variable too.
    EXPECT_EQ(ArgNumberOrVariable("10,w,h,z,missing,e,", 7, vars), 5);
}

TEST(KeyCodeFromText, OneCharacterIsItsCodeOtherwiseANumber) {
    EXPECT_EQ(KeyCodeFromText("1"), 49);
    EXPECT_EQ(KeyCodeFromText("A"), 65);
    EXPECT_EQ(KeyCodeFromText("\xff"), 255);
    EXPECT_EQ(KeyCodeFromText("16"), 16);
    EXPECT_EQ(KeyCodeFromText("$20"), 32);
    EXPECT_EQ(KeyCodeFromText("ab"), std::nullopt);
    EXPECT_EQ(KeyCodeFromText(""), std::nullopt);
}

} // namespace
} // namespace vt
