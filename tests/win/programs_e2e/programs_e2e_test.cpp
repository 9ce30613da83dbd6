// External programs and plug-ins of a packed projector, driven from outside: the WTools program and
// its satellites from start to removal, exec and add-ons starting the test child program, and the
// sample plug-in receiving the movie's commands and answering through the host callback.

#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

std::filesystem::path BinFolder() {
    // The test child and the sample plug-in are taken from the folder of the default engine.
    return DefaultEnginePath().parent_path();
}

// An unreadable file throws instead of giving an item without data. A function that returns a
// value cannot use ASSERT, and gtest reports the exception as a failure of the test that called
// it.
SessionItem FileItem(const std::filesystem::path& path, std::string name, std::string tag) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) throw std::runtime_error("cannot read " + path.string());
    return {std::move(name), "", std::move(tag), std::vector<std::uint8_t>(bytes->begin(), bytes->end())};
}

// The arguments the test child wrote, NUL-separated, without the program.
std::vector<std::string> ChildArguments(const std::optional<std::string>& bytes) {
    std::vector<std::string> arguments;
    std::string current;
    // A missing file counts as an empty one and gives no arguments.
    for (const char c : bytes.value_or("")) {
        if (c != 0) {
            current += c;
        } else {
            arguments.push_back(current);
            current.clear();
        }
    }
    // The first entry is the program. The check is needed because erasing from an empty vector is
    // undefined.
    if (!arguments.empty()) arguments.erase(arguments.begin());
    return arguments;
}

TEST(ProgramsE2E, AWToolsProgramAndItsSatellitesAreDeployedAndAllRemovedAtExit) {
    PackRequest request = FreeRequest("Satellites", MovieRunning(swf::ActionWriter()));
    // No item is given a path into a folder. The copies are expected in tools, the first part of
    // the ini's name. The last satellite belongs to a program that is not packed.
    request.items = {TextItem("tools.wtools.ini", "", "[Tool]\r\n"),
                     TextItem("WTool.EXE", "WTOOL.PROGRAM", "program"),
                     TextItem("one.dat", "WTOOL.SATELLITE:WTOOL.EXE", "1"),
                     TextItem("two.dat", "WTOOL.SATELLITE:WTOOL.EXE", "2"),
                     TextItem("other.dat", "WTOOL.SATELLITE:WOTHER.EXE", "o")};
    Projector projector(request);
    // The callback fills these while the engine runs. They cannot be read afterwards, because the
    // runtime folder is expected to be gone by then.
    std::vector<std::filesystem::path> folders;
    std::optional<std::string> program, one, two, other;
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine&) {
        folders = projector.RuntimeFolders();
        // With no folder or several there is nothing definite to read; the size check after the
        // run reports it.
        if (folders.size() != 1) return;
        program = ReadFileBytes(folders[0] / L"tools" / L"WTool.EXE");
        one = ReadFileBytes(folders[0] / L"tools" / L"one.dat");
        two = ReadFileBytes(folders[0] / L"tools" / L"two.dat");
        other = ReadFileBytes(folders[0] / L"tools" / L"other.dat");
    });
    EXPECT_TRUE(run.movieDone);
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_EQ(folders.size(), 1u);
    // A missing file leaves the optional empty, which compares unequal to the text, so no separate
    // check is needed.
    EXPECT_EQ(program, "program");
    EXPECT_EQ(one, "1");
    EXPECT_EQ(two, "2");
    // An empty optional means that there is no such file; an empty copy would fail here.
    EXPECT_EQ(other, std::nullopt) << "a satellite of another program";
    // The copies, the ini, its folder and the satellites themselves are gone, and with them the
    // runtime folder.
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

TEST(ProgramsE2E, ExecStartsTheProgramInTheRuntimeFolderWithTheEnginesVariables) {
    // The child is asked for two variables, its current folder and its own arguments, each in a
    // file with a relative name, so the files land where the child runs.
    const swf::ActionWriter actions = swf::ActionWriter().FsCommand(
        "exec", "child.exe env WendrixEngine_ID id.txt env WendrixLocalDir_RootDir root.txt cwd cwd.txt "
                "args args.txt");
    PackRequest request = FreeRequest("Exec", MovieRunning(actions));
    request.settings.SetByName("InitialDirMode", 1); // the movie runs in the runtime folder
    request.items = {FileItem(BinFolder() / L"e2e_child.exe", "child.exe", "")};
    Projector projector(request);
    std::vector<std::filesystem::path> folders;
    DWORD engineId = 0;
    std::optional<std::string> args;
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine& engine) {
        // Kept for the check of id.txt, which is made after the callback's engine is out of reach.
        engineId = engine.process.Id();
        folders = projector.RuntimeFolders();
        if (folders.size() != 1) return;
        // The wait is made inside the callback, while the engine is still running. The assignment
        // in the condition keeps the bytes of the successful read for the comparison after the
        // run.
        WaitUntil([&] { return (args = ReadFileBytes(folders[0] / L"args.txt")).has_value(); },
                  kEngineTimeout);
    });
    ASSERT_TRUE(run.movieDone);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(ChildArguments(args),
              (std::vector<std::string>{"env", "WendrixEngine_ID", "id.txt", "env", "WendrixLocalDir_RootDir",
                                        "root.txt", "cwd", "cwd.txt", "args", "args.txt"}));
    // The child writes "1" in front of the value of a variable, so process 4242 would give
    // "14242". This file and the next two are read after the engine has ended, so the test relies
    // on the child's files outliving it.
    EXPECT_EQ(ReadFileBytes(folders[0] / L"id.txt"), "1" + std::to_string(engineId));
    const std::optional<std::string> root = ReadFileBytes(folders[0] / L"root.txt");
    // The prefix is checked before substr(1) removes it, so what is compared next is the value
    // alone.
    ASSERT_TRUE(root && root->starts_with("1")) << root.value_or("(none)");
    EXPECT_TRUE(std::filesystem::equivalent(win32::Utf8ToWide(root->substr(1)), folders[0]));
    const std::optional<std::string> cwd = ReadFileBytes(folders[0] / L"cwd.txt");
    ASSERT_TRUE(cwd);
    EXPECT_TRUE(std::filesystem::equivalent(win32::Utf8ToWide(*cwd), folders[0]));
}

// The command run before the window shows names a program in the runtime folder; one outside it is
// not started.
TEST(ProgramsE2E, BeforeShowStartsAProgramOfTheRuntimeFolderOnly) {
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "outside" : "inside");
        PackRequest request = FreeRequest("Before show", MovieRunning(swf::ActionWriter()));
        request.settings.SetByName("InitialDirMode", 1);
        // The two cases differ only in the path; seen from the runtime folder, "..\" leads out of
        // it.
        request.settings.SetByName("StartCommands", outside ? "beforeshow=..\\child.exe args before.txt\r\nx"
                                                            : "beforeshow=child.exe args before.txt\r\nx");
        request.items = {FileItem(BinFolder() / L"e2e_child.exe", "child.exe", "")};
        Projector projector(request);
        // This gives the outside path a program that could be started. Without it that case would
        // pass merely because nothing is there.
        std::filesystem::copy_file(BinFolder() / L"e2e_child.exe", projector.TempRoot() / L"child.exe");
        std::vector<std::filesystem::path> folders;
        std::optional<std::string> args;
        const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine&) {
            folders = projector.RuntimeFolders();
            // In the outside case no file is to be expected, so waiting for one would only use up
            // the whole timeout.
            if (folders.size() != 1 || outside) return;
            WaitUntil([&] { return (args = ReadFileBytes(folders[0] / L"before.txt")).has_value(); },
                      kEngineTimeout);
        });
        ASSERT_TRUE(run.movieDone);
        ASSERT_EQ(folders.size(), 1u);
        if (outside) {
            // A relative name lands in the child's current folder. Both folders are checked, so a
            // child started in either of them is noticed.
            EXPECT_FALSE(std::filesystem::exists(folders[0] / L"before.txt"));
            EXPECT_FALSE(std::filesystem::exists(projector.TempRoot() / L"before.txt"));
        } else {
            EXPECT_EQ(ChildArguments(args), (std::vector<std::string>{"args", "before.txt"}));
        }
    }
}

// Whole lines are compared; a longer line that merely contains the text does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A projector with the sample plug-in as myplug.dll (prefix myplug), logging to a folder of the test,
// behind a library that does not load.
class PluginProjector {
public:
    explicit PluginProjector(const swf::ActionWriter& actions, const std::string& title = "Plug-in") {
        PackRequest request = FreeRequest(title, MovieRunning(actions));
        request.items = {TextItem("broken.dll", "", "this is no library"),
                         FileItem(BinFolder() / L"sampleplug.dll", "myplug.dll", "")};
        // Each row is a prefix, a vertical tab, the library with its arguments, and a line feed.
        // The broken library stands first, so the tests also show that its failure does not keep
        // the next row from loading. The text after myplug.dll is what the plug-in logs on its
        // init line.
        request.settings.SetByName("CommandPrefixTable", "broken\vbroken.dll x\nmyplug\vmyplug.dll log=" +
                                                             LogPath().string() + "\n");
        // The projector can be built only once the request is complete, and the request needs the
        // log path; hence the optional, filled last.
        projector_.emplace(request);
    }
    const Projector& Get() const { return *projector_; }
    std::filesystem::path LogPath() const { return folder_.Path() / L"plug.log"; }
    // The file is read anew on each call, so a caller can poll it while the engine is writing.
    std::vector<std::string> Log() const { return ReadLines(LogPath()); }

private:
    // Declared before projector_, so the folder exists when the constructor asks for the log path
    // and is destroyed only after the projector.
    TempFolder folder_{L"vt_plugin_log"};
    std::optional<Projector> projector_;
};

TEST(ProgramsE2E, APluginGetsItsCommandsAndTheMovieLoadsWhatItStores) {
    swf::ActionWriter actions;
    // The prefix is packed as myplug and written here in capitals, so it must be found whatever
    // its case. The log is expected to keep the spelling of the movie.
    actions.FsCommand("exec", "wcommand:MYPLUG.echo hello there");
    LoadVariablesAndTrace(actions, "myplug.txt", "echo");
    actions.FsCommand("exec", "wcommand:myplug.copy myplug.txt copy.txt")
        .FsCommand("exec", "wcommand:myplug.rename copy.txt moved.txt");
    // Without the reset, the second trace would show "hello there" even if moved.txt did not load,
    // since the variable would still hold the first value.
    actions.SetVariable("echo", "reset");
    LoadVariablesAndTrace(actions, "moved.txt", "echo");
    actions.SetVariable("answer", "42").FsCommand("exec", "wcommand:myplug.getvar answer");
    actions.FsCommand("exec", "wcommand:myplug.window").FsCommand("exec", "wcommand:MyPlug.setvar x=1");
    const PluginProjector plugin(actions);
    HWND mainWindow = nullptr;
    const EngineRun run =
        RunUntilDone(plugin.Get(), plugin.Get().Options(), [&](const RunningEngine& engine) {
            mainWindow = engine.window;
            // AfterShow comes with the first paint once the window is up.
            WaitUntil([&] { return Contains(plugin.Log(), "aftershow"); }, kEngineTimeout);
        });
    ASSERT_TRUE(run.movieDone);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.Traced("trace\techo=hello there")) << "the movie did not load what the plug-in stored";
    // One line comes from myplug.txt and one from moved.txt, so a single one means that the copy,
    // the rename or the second load failed.
    EXPECT_EQ(std::count(run.trace.begin(), run.trace.end(), "trace\techo=hello there"), 2)
        << "the copy renamed by the plug-in did not load";
    // The answer arrives in a variable named after the prefix, an underscore and the variable
    // asked for. The plug-in's own setvar below uses the plain name x.
    EXPECT_TRUE(run.Traced("setvar\tmyplug_answer\t42"));
    EXPECT_TRUE(run.Traced("setvar\tx\t1"));
    EXPECT_TRUE(run.Traced("setvar\tmyplug_beforeshow\t1"));
    EXPECT_TRUE(run.Traced("setvar\tmyplug_aftershow\t1"));
    const std::string handle = std::to_string(reinterpret_cast<std::uintptr_t>(mainWindow));
    const auto window = std::find_if(run.trace.begin(), run.trace.end(), [](const std::string& line) {
        return line.starts_with("setvar\tmyplug_window\t");
    });
    // The search result is dereferenced next, so the test has to stop here if no such line was
    // traced.
    ASSERT_NE(window, run.trace.end());
    // A window handle of 66050 would give "66050,66050,0,0,". What follows the last comma is left
    // open.
    EXPECT_TRUE(window->starts_with("setvar\tmyplug_window\t" + handle + "," + handle + ",0,0,")) << *window;

    const std::vector<std::string> log = plugin.Log();
    ASSERT_FALSE(log.empty());
    // The arguments reach the plug-in without the name of the library in front.
    EXPECT_EQ(log.front(), "init log=" + plugin.LogPath().string());
    EXPECT_TRUE(Contains(log, "command MYPLUG.echo hello there"));
    EXPECT_TRUE(Contains(log, "beforeshow"));
    EXPECT_EQ(log.back(), "uninit");
}

TEST(ProgramsE2E, APluginReturningQuitClosesTheEngine) {
    const PluginProjector plugin(swf::ActionWriter().FsCommand("exec", "wcommand:myplug.quit"),
                                 "Plug-in quit");
    // The engine is started directly, because here the process has to end through the plug-in's
    // answer and within the timeout.
    Process process = plugin.Get().Start();
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 0u);
    const std::vector<std::string> log = plugin.Log();
    EXPECT_TRUE(Contains(log, "command myplug.quit"));
    ASSERT_FALSE(log.empty());
    // The plug-in must be shut down properly on this way out too, with nothing logged after it.
    EXPECT_EQ(log.back(), "uninit");
}

} // namespace
} // namespace vt::e2e
