/*
 * Turns a raw command line into parameters and reads the start switches from them.
 * CommandLineParameters does the splitting, and its list is what the other three functions take:
 * one finds the monitor, one fills the CommandLine structure, and one makes the variables handed
 * to the movie.
 */
#include "engine/command_line.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using Params = std::vector<std::string>;

// Quotes only decide whether a blank separates, and they may open in mid-word: x"y z"w is the
// single parameter "xy zw". An empty pair of quotes yields no parameter at all.
TEST(CommandLineParameters, SplitsOnBlanksDropsQuotesAndTheProgramName) {
    const struct {
        const char* line;
        Params params;
    } cases[] = {
        {"demo.exe", {}},
        {"\"C:\\Program Files\\demo.exe\" a b", {"a", "b"}},
        {"demo.exe   /m:2\t/C", {"/m:2", "/C"}},
        {"demo.exe \"two words\" x\"y z\"w", {"two words", "xy zw"}},
        {"demo.exe \"C:\\dir\\\" next", {"C:\\dir\\", "next"}}, // no backslash escapes
        {"demo.exe \"\" a", {"a"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandLineParameters(c.line), c.params) << c.line;
}

// The result is 0 for all monitors and -1 for no usable number, which covers trailing letters and
// numbers too large for an int. A later bad switch also cancels an earlier good one: "/m:2" then
// "/m:bad" gives -1.
TEST(MonitorNumberFromSwitches, NumberAllOrNone) {
    const struct {
        Params params;
        int number;
    } cases[] = {
        {{}, -1},
        {{"/m:2"}, 2},
        {{"/M:3"}, 3},
        {{"/m:all"}, 0},
        {{"/m:ALL"}, 0},
        {{"/m:"}, -1},
        {{"/m:two"}, -1},
        {{"/m:2x"}, -1},
        {{"/m:99999999999"}, -1},
        {{"/m:+4"}, 4},
        {{"movie", "/m:1", "other"}, 1},
        {{"/m:1", "/m:all"}, 0}, // every parameter is examined; the last switch counts
        {{"/m:2", "/m:bad"}, -1},
        {{"/monitor"}, -1},
    };
    for (const auto& c : cases) {
        std::string text;
        for (const auto& p : c.params) text += p + " ";
        EXPECT_EQ(MonitorNumberFromSwitches(c.params), c.number) << text;
    }
}

// These two switches count only in first place, whereas the monitor switch may stand anywhere.
TEST(ParseCommandLine, FirstParameterSwitches) {
    const struct {
        Params params;
        bool uninstall;
        bool configuration;
    } cases[] = {
        {{"/UNINSTALL", "list.txt"}, true, false},
        {{"/uninstall"}, true, false},
        {{"/c"}, false, true},
        {{"/C", "x"}, false, true},
        {{"x", "/C"}, false, false},
        {{"x", "/UNINSTALL"}, false, false},
        {{}, false, false},
    };
    for (const auto& c : cases) {
        CommandLine line = ParseCommandLine(c.params);
        EXPECT_EQ(line.Uninstall, c.uninstall);
        EXPECT_EQ(line.CommandLineC, c.configuration);
    }
    CommandLine line = ParseCommandLine({"/c", "/m:all"});
    // The first parameter is kept in capitals, so "/c" comes back as "/C".
    EXPECT_EQ(line.FirstParam, "/C");
    EXPECT_EQ(line.MonitorNumber, 0);
}

TEST(StartMovieVariables, EveryParameterInOrderWithTheCount) {
    using Vars = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(StartMovieVariables({"a", "b"}),
              (Vars{{"WendrixVantropePresent", "1"}, {"Param1", "a"}, {"Param2", "b"}, {"ParamCount", "2"}}));
    // The count is present even with no parameters, so the movie can tell 0 from a variable that
    // was never set.
    EXPECT_EQ(StartMovieVariables({}), (Vars{{"WendrixVantropePresent", "1"}, {"ParamCount", "0"}}));
    // Switches are parameters too.
    EXPECT_EQ(StartMovieVariables({"/m:2"})[1], (std::pair<std::string, std::string>{"Param1", "/m:2"}));
}

} // namespace
} // namespace vt
