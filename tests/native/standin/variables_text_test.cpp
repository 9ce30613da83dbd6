/*
 * Checks that URL-encoded text becomes name and value pairs in order, split at "&" and at the
 * first "=".
 */
#include "standin/player/core/variables_text.h"

#include <gtest/gtest.h>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(VariablesText, SplitsAndDecodes) {
    struct Case {
        const char* text;
        Pairs expected;
    };
    // Pieces without a name are dropped, malformed escapes stay as written, and a final line break
    // is cut off.
    const Case cases[] = {
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"name=J%C3%BCrgen+X&empty=&flag", {{"name", "J\xC3\xBCrgen X"}, {"empty", ""}, {"flag", ""}}},
        {"&&=lost&x=a=b", {{"x", "a=b"}}},
        {"bad=%G1%4&pct=100%25", {{"bad", "%G1%4"}, {"pct", "100%"}}},
        {"line=end\r\n", {{"line", "end"}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(standin::ParseVariables(c.text), c.expected) << c.text;
}

} // namespace
