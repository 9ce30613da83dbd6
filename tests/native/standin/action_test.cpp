/*
 * Runs small ActionScript programs in the player and compares what they trace or ask of the host.
 * ActionWriter assembles the bytecode, ScriptMovie wraps it in a movie, and the script runs on the
 * Tick after Load, with RecordingHost noting traces, commands, file loads and skipped actions. The
 * table covers values, operators, branches and version differences; the tests after it cover
 * traffic with the host, malformed bytecode and runaway scripts.
 */
#include "recording_host.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using vt::swf::ActionWriter;

// The number after each case's name is the movie version, which decides how strings convert to
// booleans, whether names ignore case and how NaN compares.
class ActionPrograms : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ActionPrograms, TraceWhatTheyCompute) {
    ExpectTraces(GetParam());
}

// clang-format off
const ScriptCase kPrograms[] = {
    {"push_kinds", 8, [](ActionWriter& a) {
        // Trace takes its value off the stack, so each push is seen by itself. Register 1 was not
        // set and reads as undefined.
        a.PushString("s").Trace().PushNumber(42).Trace().PushDouble(2.5).Trace().PushFloat(0.25f).Trace()
         .PushBool(true).Trace().PushNull().Trace().PushUndefined().Trace().PushRegister(1).Trace();
     }, {"s", "42", "2.5", "0.25", "true", "null", "undefined", "undefined"}},
    {"pop_discards_the_top", 8, [](ActionWriter& a) { a.PushString("keep").PushString("drop").Pop().Trace(); },
     {"keep"}},
    {"empty_stack_gives_undefined", 8, [](ActionWriter& a) { a.Pop().Trace(); }, {"undefined"}},
    {"constant_pool", 8, [](ActionWriter& a) {
        a.ConstantPool({"zero", "one"}).PushConstant(1).Trace().PushConstant(0).Trace();
     }, {"one", "zero"}},
    {"add2_numbers_and_strings", 8, [](ActionWriter& a) {
        // One string operand is enough to make Add2 join text, so "2" and 3 give "23". 0.1 + 0.2
        // is slightly above 0.3 in binary and prints as 0.3 because number text is rounded to
        // fifteen digits.
        a.PushNumber(2).PushNumber(3).Add2().Trace();
        a.PushString("2").PushNumber(3).Add2().Trace();
        a.PushNumber(0.1).PushNumber(0.2).Add2().Trace();
     }, {"5", "23", "0.3"}},
    {"string_add_converts_both", 8, [](ActionWriter& a) {
        a.PushString("a").PushNumber(1).StringAdd().PushBool(false).StringAdd().Trace();
     }, {"a1false"}},
    {"less2", 8, [](ActionWriter& a) {
        // The value pushed first is the left operand. "10" against 9 compares as numbers, but "10"
        // against "9" compares as text, where "1" sorts before "9". "x" is not a number, which
        // makes the answer undefined rather than false.
        a.PushNumber(1).PushNumber(2).Less2().Trace();
        a.PushNumber(2).PushNumber(1).Less2().Trace();
        a.PushString("10").PushNumber(9).Less2().Trace();
        a.PushString("10").PushString("9").Less2().Trace();
        a.PushString("x").PushNumber(9).Less2().Trace();
     }, {"true", "false", "false", "true", "undefined"}},
    {"equals2", 8, [](ActionWriter& a) {
        // Null equals undefined but not 0, whereas true converts to 1 and a numeric string to its
        // number.
        a.PushString("1").PushNumber(1).Equals2().Trace();
        a.PushNull().PushUndefined().Equals2().Trace();
        a.PushNull().PushNumber(0).Equals2().Trace();
        a.PushBool(true).PushNumber(1).Equals2().Trace();
        a.PushString("a").PushString("b").Equals2().Trace();
     }, {"true", "true", "false", "true", "false"}},
    {"not", 8, [](ActionWriter& a) {
        a.PushNumber(0).Not().Trace().PushString("").Not().Trace().PushString("x").Not().Trace();
     }, {"true", "true", "false"}},
    {"strings_are_numbers_before_version_7", 6, [](ActionWriter& a) {
        // In version 6 a string is converted to a number before it is tested: "x" gives NaN and
        // counts as false, "2" counts as true. Undefined joins as empty text, which leaves only
        // "|".
        a.PushString("x").Not().Trace().PushString("2").Not().Trace().PushUndefined().PushString("|").StringAdd()
         .Trace();
     }, {"true", "false", "|"}},
    {"if_branches_on_truth", 8, [](ActionWriter& a) {
        a.PushBool(true).If("yes").TraceString("not taken").Label("yes").TraceString("taken");
        a.PushNumber(0).If("skip").TraceString("fell through").Label("skip");
     }, {"taken", "fell through"}},
    {"jump_skips_forward", 8, [](ActionWriter& a) {
        a.Jump("over").TraceString("skipped").Label("over").TraceString("after");
     }, {"after"}},
    {"loop_counts_with_a_variable", 8, [](ActionWriter& a) {
        // i = 0; while (i < 3) { trace(i); i = i + 1; }
        a.PushString("i").PushNumber(0).SetVariable();
        // If jumps when its value is true, so the loop condition is negated to leave the loop: at
        // i = 3, Less2 gives false, Not gives true and the jump to "done" is taken.
        a.Label("top").PushString("i").GetVariable().PushNumber(3).Less2().Not().If("done");
        a.PushString("i").GetVariable().Trace();
        // The first "i" is the name to assign to. It waits at the bottom of the stack while i + 1
        // is computed above it, because SetVariable expects the value on top of the name.
        a.PushString("i").PushString("i").GetVariable().PushNumber(1).Add2().SetVariable();
        a.Jump("top").Label("done");
     }, {"0", "1", "2"}},
    {"variables_with_root_paths", 8, [](ActionWriter& a) {
        // "_root.v", "/:w" and "_level0.w" are dot, slash and level notations for variables of the
        // same main timeline, so a value stored through one is found through another or by its
        // bare name.
        a.SetVariable("_root.v", "one").PushString("v").GetVariable().Trace();
        a.SetVariable("/:w", "two").PushString("_level0.w").GetVariable().Trace();
     }, {"one", "two"}},
    {"names_ignore_case_before_version_7", 6, [](ActionWriter& a) {
        a.SetVariable("Name", "x").PushString("NAME").GetVariable().Trace();
     }, {"x"}},
    {"names_keep_case_from_version_7", 7, [](ActionWriter& a) {
        a.SetVariable("Name", "x").PushString("NAME").GetVariable().Trace();
     }, {"undefined"}},
    {"number_text", 8, [](ActionWriter& a) {
        // Exponents carry a plus sign but no padding zeros: "1e+21" and "-1e-6".
        a.PushNumber(1e21).Trace().PushNumber(-0.000001).Trace().PushNumber(123456789).Trace();
        a.PushNumber(1).PushNumber(0).Less2().Not().Trace();
     }, {"1e+21", "-1e-6", "123456789", "true"}},
    {"nan_equals_itself_in_version_5", 5, [](ActionWriter& a) {
        a.PushDouble(std::nan("")).PushDouble(std::nan("")).Equals2().Trace();
        a.PushDouble(std::nan("")).PushNumber(1).Equals2().Trace();
     }, {"true", "false"}},
    {"nan_equals_nothing_from_version_6", 6, [](ActionWriter& a) {
        a.PushDouble(std::nan("")).PushDouble(std::nan("")).Equals2().Trace();
     }, {"false"}},
    {"fifteen_digits_plain_from_a_hundred_thousandth_to_1e15", 8, [](ActionWriter& a) {
        // Values from 0.00001 up to below 1e15 print plainly, others with an exponent.
        // 1111111111111111 has sixteen digits, so it is rounded to fifteen and written as
        // 1.11111111111111e+15; 1e15 + 0.5 loses its fraction the same way.
        for (const double n : {0.0000123456789012346, 0.000054, 5.4e-6, 11111111111111.1, 1111111111111111.0,
                               2.0 / 3, 1e15 + 0.5, 1.5e300})
            a.PushDouble(n).Trace();
     }, {"0.0000123456789012346", "0.000054", "5.4e-6", "11111111111111.1", "1.11111111111111e+15",
         "0.666666666666667", "1e+15", "1.5e+300"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Avm1, ActionPrograms, ::testing::ValuesIn(kPrograms),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Actions, GetUrlReachesTheHost) {
    RecordingHost host;
    // The file is in URL-encoded form: "+" stands for a space and "%21" for "!". The closing line
    // break must not end up in b, as the trace shows.
    host.files["vars.txt"] = "a=1&b=hello+world%21\r\n";
    ActionWriter a;
    a.FsCommand("fullscreen", "true");
    // A "standin:" address reaches the host as a probe with a name and an argument split at the
    // colon. Without an argument the recorded event ends in a space, as with modulefilename.
    a.GetUrl("standin:keystate:16", "");
    a.GetUrl("standin:modulefilename", "");
    a.GetUrl("standin:attributes:C:\\x\\y.txt", "");
    // An ordinary web address leaves no event in the list below.
    a.GetUrl("http://example.invalid/", "_blank");
    // GetUrl2 takes address and target from the stack. With the "FSCommand:" prefix the target
    // serves as the command's argument, which is empty here.
    a.PushString("FSCommand:quit").PushString("").GetUrl2(0);
    a.PushString("vars.txt").PushString("_root").GetUrl2(vt::swf::kGetUrl2LoadVariables);
    a.PushString("missing.txt")
        .PushString("_root")
        .GetUrl2(vt::swf::kGetUrl2LoadVariables | vt::swf::kGetUrl2MethodGet);
    // The trace comes after the loads in the same script and still sees b, so variables must be in
    // place before the next action runs.
    a.PushString("b").GetVariable().Trace();
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(ScriptMovie(a)));
    runtime.Tick();
    EXPECT_EQ(host.events, (std::vector<std::string>{"fscommand fullscreen true", "probe keystate 16",
                                                     "probe modulefilename ", "probe attributes C:\\x\\y.txt",
                                                     "fscommand quit ", "load vars.txt", "load missing.txt",
                                                     "trace hello world!"}));
    EXPECT_EQ(runtime.GetVariable("a"), "1");
}

TEST(Actions, HostRepliesThroughVariablesDuringTheCommand) {
    RecordingHost host;
    standin::Runtime runtime(host);
    // The callback holds the runtime by reference and sets the variable while the script is inside
    // FsCommand. The next actions read "42" only if the command is delivered at once and not
    // queued until the script ends.
    host.onFsCommand = [&](const std::string& command, const std::string&) {
        if (command == "ask") runtime.SetVariable("answer", "42");
    };
    ActionWriter a;
    a.FsCommand("ask", "").PushString("answer").GetVariable().Trace();
    ASSERT_TRUE(runtime.Load(ScriptMovie(a)));
    runtime.SetVariable("fromHost", "x");
    runtime.Tick();
    EXPECT_EQ(host.traces, std::vector<std::string>{"42"});
}

TEST(Actions, VariablesAreSharedWithTheHost) {
    RecordingHost host;
    standin::Runtime runtime(host);
    ActionWriter a;
    a.PushString("fromMovie").PushString("in").GetVariable().PushString("!").StringAdd().SetVariable();
    a.PushString("n").PushNumber(1.5).SetVariable();
    ASSERT_TRUE(runtime.Load(ScriptMovie(a)));
    // Load has not run the script yet, so a variable set between Load and Tick is there when the
    // script reads it.
    runtime.SetVariable("in", "hi");
    runtime.Tick();
    EXPECT_EQ(runtime.GetVariable("fromMovie"), "hi!");
    // The host gets text whatever the script stored, so 1.5 comes back as "1.5" and an unset name
    // as an empty string.
    EXPECT_EQ(runtime.GetVariable("n"), "1.5");
    EXPECT_EQ(runtime.GetVariable("unset"), "");
}

TEST(Actions, UnknownAndBrokenActionsAreReportedAndSkipped) {
    struct Case {
        const char* name;
        std::function<void(ActionWriter&)> program;
        std::vector<std::string> traces;
    };
    const Case cases[] = {
        {"unknown short action",
         [](ActionWriter& a) { a.TraceString("a").Raw(0x5F).TraceString("b"); },
         {"a", "b"}},
        {"unknown long action",
         [](ActionWriter& a) {
             a.Raw(0x8E, {1, 2, 3}).TraceString("b");
         },
         {"b"}},
        {"length past the end",
         [](ActionWriter& a) {
             // This is a push action that states a length of 0x0040, or 64 bytes, with a single
             // byte after it. What ran before it keeps its effect.
             a.TraceString("a").Bytes({0x96, 0x40, 0x00, 0});
         },
         {"a"}},
        {"branch out of the list",
         [](ActionWriter& a) {
             // The jump offset is 0x4000, or 16384 bytes, far beyond this short program, so the
             // script ends there.
             a.TraceString("a").Raw(0x99, {0x00, 0x40});
         },
         {"a"}},
        {"constant outside the pool", [](ActionWriter& a) { a.PushConstant(3).Trace(); }, {"undefined"}},
        {"push of unknown type",
         [](ActionWriter& a) {
             // The action's own length is intact, so the player can step over the unknown value
             // type and go on to the next action.
             a.Raw(0x96, {42, 1}).TraceString("b");
         },
         {"b"}},
        {"endless loop", [](ActionWriter& a) { a.Label("x").Jump("x"); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActionWriter a;
        c.program(a);
        RecordingHost host;
        standin::Runtime runtime(host);
        ASSERT_TRUE(runtime.Load(ScriptMovie(a)));
        runtime.Tick();
        EXPECT_EQ(host.traces, c.traces);
        // Carrying on quietly is not enough: each case must also report something as skipped.
        EXPECT_FALSE(host.skipped.empty());
    }
}

TEST(Actions, GrowingStringsAndStacksStayBounded) {
    RecordingHost host;
    standin::Runtime runtime(host);
    ActionWriter a;
    // s = "xxxxxxxx"; forever: s = s + s; push s
    a.SetVariable("s", "xxxxxxxx");
    // Each round doubles s, from 8 characters to 16, 32 and so on, and leaves one more copy on the
    // stack. The script has no exit of its own, so Tick returns only because the player's limits
    // stop it.
    a.Label("top").PushString("s").PushString("s").GetVariable().PushString("s").GetVariable().StringAdd();
    a.SetVariable().PushString("s").GetVariable().Jump("top");
    ASSERT_TRUE(runtime.Load(ScriptMovie(a)));
    runtime.Tick();
    EXPECT_LE(runtime.GetVariable("s").size(), standin::kMaxStringBytes);
    EXPECT_FALSE(host.skipped.empty());
}

} // namespace
