/*
 * Packs tiny movies that issue player commands into projectors, runs them as separate processes
 * and judges them from outside. Request builds the movie and its settings, Projector::Start
 * launches it, and the results show in the exit code, the window's position, the registry and a
 * trace file. Trace lines are fields split by tabs, starting with a kind such as fscommand, getvar
 * or setvar. Tests that keep the window open wait for the effect or the last expected line, then
 * close the engine and read the whole trace.
 */
#include "swf/movie_writer.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/process.h"
#include "tests/win/support/projector.h"
#include "tests/win/support/registry_access.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

// A one-frame movie running actions; the player loops it, so the actions run again and again
// unless they end with Stop.
std::vector<std::uint8_t> Movie(const swf::ActionWriter& actions) {
    // SWF sizes are in twips, 20 to a pixel, so the stage is 320 by 200 pixels, or 6400 by 4000
    // twips.
    return swf::MovieWriter(9, 320 * 20, 200 * 20, 12).DoAction(actions).ShowFrame().Finish();
}

// The title matters beyond display: tests that wait for the main window pass the same text to
// WaitForMain.
PackRequest Request(const std::string& title, const swf::ActionWriter& actions) {
    PackRequest request;
    request.movie = Movie(actions);
    request.settings.SetByName("Title", title);
    request.settings.SetByName("BackgroundColor", 0x1FFFFFFF);
    return request;
}

// The trace lines from the first one equal to first on, up to count lines.
std::vector<std::string> LinesFrom(const std::vector<std::string>& lines, const std::string& first,
                                   std::size_t count) {
    // The match is on the whole line. If it is absent the result is empty, and if the trace ends
    // early the result is shorter than count, so a comparison with the expected lines fails in
    // both cases.
    auto start = std::find(lines.begin(), lines.end(), first);
    std::vector<std::string> result;
    for (auto it = start; it != lines.end() && result.size() < count; ++it) result.push_back(*it);
    return result;
}

// The quit command in its external forms ends the engine by itself, through its normal close.
TEST(CommandsE2E, ExternalQuitClosesTheEngine) {
    // The cases vary the letter case, a space after the command name, the short "do" with "w:"
    // form and the escaped colon. All must lead to the same quit.
    struct Case {
        const char* command;
        const char* args;
    };
    // The escaped form is decoded because the stand-in reports a player of version 10.
    for (const Case& c : {Case{"exec", "wcommand:quit"}, Case{"Exec ", "WCOMMAND:Quit"}, Case{"do", "w:quit"},
                          Case{"exec", "wcommand_3Aquit"}}) {
        SCOPED_TRACE(std::string(c.command) + " " + c.args);
        Projector projector(Request("Quit", swf::ActionWriter().FsCommand(c.command, c.args)),
                            UniqueExeName(L"vtcmd-quit"));
        // Nothing here posts a close message, so an exit code of 0 has to come from the movie's
        // own command.
        Process process = projector.Start();
        EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 0u);
        EXPECT_TRUE(projector.RuntimeFolders().empty()) << "the close path did not clean up";
        const std::vector<std::string> lines = ReadLines(projector.TracePath());
        // The trace keeps the command as the movie sent it, with its case, trailing space and
        // escape, so the expected line is built from the unchanged strings.
        EXPECT_NE(
            std::find(lines.begin(), lines.end(), std::string("fscommand\t") + c.command + "\t" + c.args),
            lines.end());
    }
}

TEST(CommandsE2E, MorpheusSetXyMovesTheWindow) {
    // Without Stop the looping movie keeps sending the command, and the wait below ends at the
    // first poll that finds the window's corner at 10,20.
    Projector projector(Request("Morpheus", swf::ActionWriter().FsCommand("morpheus", "fas.win.setxy 10,20")),
                        UniqueExeName(L"vtcmd-setxy"));
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Morpheus");
    ASSERT_TRUE(window) << "no main window";
    RECT bounds{};
    // The lambda fills the outer bounds, so after a timeout the failure text shows the last
    // position seen, and the size checks below use the same rectangle.
    EXPECT_TRUE(WaitUntil(
        [&] {
            GetWindowRect(window->handle, &bounds);
            return bounds.left == 10 && bounds.top == 20;
        },
        kEngineTimeout))
        << "the window is at " << bounds.left << "," << bounds.top;
    EXPECT_GT(bounds.right - bounds.left, 0);
    EXPECT_GT(bounds.bottom - bounds.top, 0);
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
}

// Numbers that are not numbers are names of movie variables, read through the player.
TEST(CommandsE2E, GeometryReadsMovieVariablesAndAnswersThroughThem) {
    swf::ActionWriter actions;
    // The movie sets px to 33 and py to 44, the engine reads both to place the window, and the
    // second command writes that position back into gx and gy. Stop ends the loop, so the commands
    // are not sent again.
    actions.SetVariable("px", "33")
        .SetVariable("py", "44")
        .FsCommand("quorlith.setpos", "px,py")
        .FsCommand("fas.win.getxy", "gx,gy")
        .Stop();
    Projector projector(Request("Variables", actions), UniqueExeName(L"vtcmd-vars"));
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Variables");
    ASSERT_TRUE(window) << "no main window";
    // gy is the last variable written, so once its line is there the whole exchange is in the
    // trace and the window can be closed.
    EXPECT_TRUE(WaitForLine(
        projector.TracePath(), [](const std::string& line) { return line == "setvar\tgy\t44"; },
        kEngineTimeout));
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
    const std::vector<std::string> lines = ReadLines(projector.TracePath());
    // The six lines must follow each other directly, which fixes the order of reads and writes as
    // well as their values.
    EXPECT_EQ(
        LinesFrom(lines, "fscommand\tquorlith.setpos\tpx,py", 6),
        (std::vector<std::string>{"fscommand\tquorlith.setpos\tpx,py", "getvar\tpx\t33", "getvar\tpy\t44",
                                  "fscommand\tfas.win.getxy\tgx,gy", "setvar\tgx\t33", "setvar\tgy\t44"}));
}

TEST(CommandsE2E, GetWorkAreaWritesLeftRightTopBottomThenTheDoneFlag) {
    // The command names its variables in the order done, left, top, right, bottom, but the engine
    // writes right before top. The flag comes last, so a movie that sees 1 can read the other
    // four, and the wait below relies on the same order.
    Projector projector(
        Request("Work area", swf::ActionWriter().FsCommand("getworkarea", "done,l,t,r,b").Stop()),
        UniqueExeName(L"vtcmd-workarea"));
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Work area");
    ASSERT_TRUE(window) << "no main window";
    EXPECT_TRUE(WaitForLine(
        projector.TracePath(), [](const std::string& line) { return line == "setvar\tdone\t1"; },
        kEngineTimeout));
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);

    // One monitor under the test display: the engine's work area is the system's.
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const std::vector<std::string> lines = ReadLines(projector.TracePath());
    EXPECT_EQ(LinesFrom(lines, "fscommand\tgetworkarea\tdone,l,t,r,b", 6),
              (std::vector<std::string>{
                  "fscommand\tgetworkarea\tdone,l,t,r,b", "setvar\tl\t" + std::to_string(work.left),
                  "setvar\tr\t" + std::to_string(work.right), "setvar\tt\t" + std::to_string(work.top),
                  "setvar\tb\t" + std::to_string(work.bottom), "setvar\tdone\t1"}));
}

// A registry key of the test's own under the current user, removed before and after.
class RegistryKey {
public:
    // Clears what an earlier process with the same id may have left. The key is not created here,
    // so in the write test it can only come from the engine.
    RegistryKey() : key_("Software\\VantropeTest\\e2e-" + std::to_string(GetCurrentProcessId())) { Remove(); }
    ~RegistryKey() {
        Remove();
        // This succeeds only when the parent has no subkeys left, so the key of another running
        // test process is not touched.
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VantropeTest");
    }
    // Command strings in the movie take this narrow form, while the registry helpers take the wide
    // one from WidePath.
    const std::string& Path() const { return key_; }
    std::wstring WidePath() const { return win32::Utf8ToWide(key_); }

private:
    void Remove() { DeleteRegistryTree(HKEY_CURRENT_USER, win32::Utf8ToWide(key_)); }
    std::string key_;
};

TEST(CommandsE2E, WriteRegReachesTheSystemRegistry) {
    RegistryKey key;
    swf::ActionWriter actions;
    // The commands mix paths with and without a root, and text with integers. Quit comes last, so
    // by the time the process has ended the writes are done and the registry can be read without
    // polling.
    actions.FsCommand("exec", "wcommandw:writereg:HKEY_CURRENT_USER\\" + key.Path() + "\\Name=hello there")
        .FsCommand("do", "w:writereg:INTEGER:" + key.Path() + "\\Count=12")
        .FsCommand("exec", "wcommand:writereg:INTEGER:" + key.Path() + "\\Bad=abc")
        .FsCommand("exec", "wcommandw:quit");
    Projector projector(Request("Write registry", actions), UniqueExeName(L"vtcmd-writereg"));
    Process process = projector.Start();
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 0u);
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, key.WidePath(), L"Name"), L"hello there");
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key.WidePath(), L"Count"), 12u);
    // The complete list of names shows that Bad was never created, since "abc" is not an integer.
    EXPECT_EQ(RegistryValueNames(HKEY_CURRENT_USER, key.WidePath()),
              (std::vector<std::wstring>{L"Count", L"Name"}));
}

// The reply of readreg is the in-memory file "ReadReg.txt", which the movie loads as variables.
TEST(CommandsE2E, ReadRegReplyIsLoadedByTheMovie) {
    RegistryKey key;
    // A value that looks like more variables arrives whole.
    WriteRegistryString(HKEY_CURRENT_USER, key.WidePath(), L"Name", L"hello there&RegFound=x+1");
    swf::ActionWriter actions;
    // The order matters: readreg must create the reply before the movie loads it. The two
    // variables are then read in the same action block, joined with "|" and traced, which needs a
    // player that finishes the load at once.
    actions.FsCommand("exec", "wcommand:readreg:" + key.Path() + "\\Name")
        .PushString("ReadReg.txt")
        .PushString("")
        .GetUrl2(swf::kGetUrl2LoadVariables)
        .PushString("RegFound")
        .GetVariable()
        .PushString("|")
        .StringAdd()
        .PushString("RegValue")
        .GetVariable()
        .StringAdd()
        .Trace()
        .Stop();
    Projector projector(Request("Read registry", actions), UniqueExeName(L"vtcmd-readreg"));
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Read registry");
    ASSERT_TRUE(window) << "no main window";
    const auto traced = WaitForLine(
        projector.TracePath(), [](const std::string& line) { return line.starts_with("trace\t"); },
        kEngineTimeout);
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
    // RegFound is still "value", so the text inside the registry value did not overwrite it. After
    // a timeout traced is empty and the comparison fails.
    EXPECT_EQ(traced, "trace\tvalue|hello there&RegFound=x+1");
    const std::vector<std::string> lines = ReadLines(projector.TracePath());
    // In the reply the value's "&" becomes %26 and its "+" becomes %2B. Unescaped, the "&" would
    // start a second RegFound variable. The trace reports the length of this escaped text, here
    // 52.
    const std::string reply = "RegFound=value&RegValue=hello there%26RegFound=x%2B1";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "file\tReadReg.txt\tok " + std::to_string(reply.size())),
              lines.end());
}

} // namespace
} // namespace vt::e2e
