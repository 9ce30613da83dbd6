// The sample plug-in and an add-on library driven through the engine's Win32 plug-in side: libraries
// loaded and called through guarded calls, the host callback answering from a test host.

#include "commands/plugins/add_on_library_win.h"
#include "commands/plugins/host_callback_win.h"
#include "commands/plugins/plugin_system_win.h"
#include "commands/plugins/plugin_table.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/temp_folder.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <windows.h>

namespace vt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives the folder of the running test program, where the tests expect the sample libraries to
// lie.
std::filesystem::path BinFolder() {
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

class TestVariables : public PluginVariables {
public:
    std::map<std::string, std::string> values;
    // An unknown name gives an empty string, not nullopt. Names are compared exactly, so case
    // matters in this map.
    std::optional<std::string> GetVariable(std::string_view name) override {
        auto it = values.find(std::string(name));
        return it == values.end() ? std::string() : it->second;
    }
    void SetVariable(std::string_view name, std::string_view value) override {
        values[std::string(name)] = std::string(value);
    }
};

class TestHost : public PluginHostServices {
public:
    TestVariables variables;
    MemoryFileTable files;
    // The three handles are made-up, distinct numbers, so a mixed-up answer would show. In the
    // decimal text of the window command they appear as 4112 (0x1010), 8224 (0x2020) and 12336
    // (0x3030).
    std::uintptr_t ApplicationWindow() override { return 0x1010; }
    std::uintptr_t MainWindow() override { return 0x2020; }
    bool IsFullScreen() override { return true; }
    std::uintptr_t PlayerInterface() override { return 0x3030; }
    PluginVariables& Variables() override { return variables; }
    MemoryFileTable& MemoryFiles() override { return files; }
    bool OnUiThread() override { return true; }
};

// Collects the texts instead of showing them, so a test can check them and no dialog stops the
// run.
class RecordedMessages : public PluginMessages {
public:
    std::vector<std::string> shown;
    void Show(const std::string& text) override { shown.push_back(text); }
};

// A runtime folder holding the sample plug-in as myplug.dll, and the table that loads it.
class SamplePluginTest : public ::testing::Test {
protected:
    // The order of these members matters. The table uses system and messages, and the binding
    // refers to host, so each is declared after what it needs. Destruction runs backwards: the
    // table goes first and the folder with the copied library last.
    e2e::TempFolder folder{L"vt_plugins"};
    TestHost host;
    HostCallbackBinding binding{host};
    Win32PluginSystem system{HostCallbackBinding::Function()};
    RecordedMessages messages;
    PluginTable table{system, messages};

    void SetUp() override {
        // The copy is renamed, so the commands use the prefix myplug and the file name in error
        // messages is myplug.dll. Each test gets its own copy in its own folder.
        std::filesystem::copy_file(BinFolder() / L"sampleplug.dll", folder.Path() / L"myplug.dll");
    }
    std::string Folder() const { return folder.Path().string(); }
    std::string LogPath() const { return (folder.Path() / L"plug.log").string(); }
    // Builds a plug-in list with one line per plug-in: prefix, vertical tab, file name, a space
    // and the options. The options parameter is joined directly to the log path, so a further
    // option must start with a space. Lines passed in before come first and must each end in a
    // newline.
    void Load(const std::string& options, const std::string& before = "") {
        table.LoadPlugins(ReadPluginList(before + "myplug\vmyplug.dll log=" + LogPath() + options + "\n"),
                          Folder());
    }
    // The text goes in and out: true means that a plug-in handled the command, while after false
    // the caller goes on with the text, which may have been replaced.
    bool Run(std::string& text) { return table.RunPluginHooks(text); }
};

TEST_F(SamplePluginTest, CommandsReachItAndItAnswersThroughEveryCallbackCode) {
    Load("");
    ASSERT_THAT(messages.shown, IsEmpty());
    ASSERT_EQ(table.Plugins().size(), 1u);
    ASSERT_NE(table.Plugins()[0].module, 0u);

    // Each command in turn, handled by the plug-in, and what it left in a movie variable or an
    // in-memory file.
    host.files.StoreMemoryFile("src.bin", std::string("a\0b", 3));
    // The steps build on each other and must keep their order. setvar stores the 12 that getvar
    // reads, and copy makes the dst.bin that the first rename moves. The same rename then answers
    // 2 because dst.bin is gone, and the second delete answers 2 for the same reason. Copying
    // moved.bin to MOVED.BIN checks that a file copied onto its own name in other case keeps its
    // contents.
    const struct {
        const char* command;
        const char* variable; // checked when given
        const char* file;     // checked when given
        std::string value;
    } steps[] = {
        {"myplug.echo Hello there", nullptr, "myplug.txt", "echo=Hello there"},
        {"MYPLUG.setvar score=12", "score", nullptr, "12"},
        {"myplug.getvar score", "myplug_score", nullptr, "12"},
        {"myplug.window", "myplug_window", nullptr, "4112,8224,0,1,12336"},
        {"myplug.copy src.bin dst.bin", nullptr, "dst.bin", std::string("a\0b", 3)},
        {"myplug.rename dst.bin moved.bin", "myplug_result", nullptr, "0"},
        {"myplug.rename dst.bin moved.bin", "myplug_result", nullptr, "2"},
        {"myplug.copy moved.bin MOVED.BIN", nullptr, "moved.bin", std::string("a\0b", 3)},
        {"myplug.delete moved.bin", "myplug_result", nullptr, "0"},
        {"myplug.delete moved.bin", "myplug_result", nullptr, "2"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        std::string text = step.command;
        EXPECT_TRUE(Run(text));
        // A null name means that the step has nothing to check there; most steps check either a
        // variable or a file.
        if (step.variable) {
            EXPECT_EQ(host.variables.values[step.variable], step.value);
        }
        if (step.file) {
            EXPECT_EQ(host.files.FindMemoryFile(step.file), step.value);
        }
    }
    EXPECT_FALSE(host.files.FindMemoryFile("moved.bin"));

    std::string text;
    // Returned without being handled: the engine gets the new text.
    text = "myplug.quit";
    EXPECT_FALSE(Run(text));
    EXPECT_EQ(text, "quit");
    // A fault inside the plug-in is swallowed; the text stays.
    text = "myplug.fault";
    EXPECT_FALSE(Run(text));
    EXPECT_EQ(text, "myplug.fault");
    // Other prefixes never reach it; texts it does not know it leaves to the engine.
    text = "other.echo x";
    EXPECT_FALSE(Run(text));
    text = "myplug.unknown";
    EXPECT_FALSE(Run(text));

    table.CallPluginEvent("BeforeShow");
    table.CallPluginEvent("AfterShow");
    EXPECT_EQ(host.variables.values["myplug_beforeshow"], "1");
    EXPECT_EQ(host.variables.values["myplug_aftershow"], "1");
    // Unloading makes the plug-in write its last log line, so it has to happen before the log is
    // read below.
    table.UnloadPlugins();
    EXPECT_THAT(messages.shown, IsEmpty());

    const std::vector<std::string> log = e2e::ReadLines(LogPath());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "init log=" + LogPath());
    EXPECT_EQ(log.back(), "uninit");
    // The log shows what actually reached the plug-in. The foreign prefix must be absent, and the
    // upper-case command must be there as typed, which shows that prefixes match without regard to
    // case.
    EXPECT_THAT(log, ::testing::Contains("command other.echo x").Times(0));
    EXPECT_THAT(log, ::testing::Contains("command MYPLUG.setvar score=12"));
}

TEST_F(SamplePluginTest, FaultsInInitAndUninitAreShownAndTheOthersAreNot) {
    // Each round makes the plug-in fault at one point only. A new table per round repeats the
    // whole course of loading, command, events and unloading, while the messages are cleared so
    // that each round is judged alone.
    for (const char* where : {"init", "beforeshow", "aftershow", "uninit"}) {
        SCOPED_TRACE(where);
        messages.shown.clear();
        {
            PluginTable faulting(system, messages);
            faulting.LoadPlugins(ReadPluginList("myplug\vmyplug.dll fault=" + std::string(where) + "\n"),
                                 Folder());
            // The plug-in stays loaded after a faulting initialisation and still gets commands.
            std::string text = "myplug.setvar after=" + std::string(where);
            EXPECT_TRUE(faulting.RunPluginHooks(text));
            faulting.CallPluginEvent("BeforeShow");
            faulting.CallPluginEvent("AfterShow");
            faulting.UnloadPlugins();
        }
        // The value differs in each round, so one left over from the round before cannot pass.
        EXPECT_EQ(host.variables.values["after"], where);
        // Faults in loading and unloading give one message each. Faults in the two show events are
        // swallowed, so the expected list is empty.
        const std::string expected = std::string(where) == "init" ? "Error initializing plug-in myplug.dll"
                                     : std::string(where) == "uninit"
                                         ? "Error uninitializing plug-in myplug.dll"
                                         : "";
        if (expected.empty()) {
            EXPECT_THAT(messages.shown, IsEmpty());
        } else {
            EXPECT_THAT(messages.shown, ElementsAre(expected));
        }
    }
}

TEST_F(SamplePluginTest, LibrariesThatDoNotLoadAreSkippedSilently) {
    e2e::WriteFileBytes(folder.Path() / L"broken.dll", "this is no library");
    // Three entries fail in different ways: a file that is not a library, a file that does not
    // exist and a name that leads out of the folder. The good entry comes last, which shows that
    // the failures before it do not end the loading.
    Load("", "broken\vbroken.dll x\nmissing\vmissing.dll x\nup\v..\\myplug.dll x\n");
    EXPECT_THAT(messages.shown, IsEmpty());
    const auto& plugins = table.Plugins();
    // Failed entries keep their place in the table, giving 3 + 1 = 4. They have module 0 and an
    // empty prefix, so only the last entry can receive commands.
    ASSERT_EQ(plugins.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(plugins[i].module, 0u) << plugins[i].fileName;
        EXPECT_EQ(plugins[i].prefix, "") << plugins[i].fileName;
    }
    std::string text = "myplug.setvar loaded=1";
    EXPECT_TRUE(Run(text));
    EXPECT_EQ(host.variables.values["loaded"], "1");
}

TEST(AddOnLibrary, BeforeShowGetsTheWindowAndTheParametersEndingInTwoZeros) {
    e2e::TempFolder folder(L"vt_addon");
    // The add-on runs inside this process, so setting the variable here is enough for it to find
    // the path. It is removed again after the call.
    const std::filesystem::path probe = folder.Path() / L"probe.txt";
    ::SetEnvironmentVariableW(L"VT_ADDON_PROBE", probe.c_str());
    // The window is only a number that the add-on prints in decimal: 0x1234 is 4660. Nothing uses
    // it as a real window.
    RunAddOnLibrary((BinFolder() / L"addon_probe.dll").string(), reinterpret_cast<HWND>(0x1234),
                    "logo.bmp 3");
    ::SetEnvironmentVariableW(L"VT_ADDON_PROBE", nullptr);
    // The last line is 1 when the byte after the terminating zero is zero too. That second zero
    // has to be added by the caller, as an ordinary string promises only one.
    EXPECT_EQ(e2e::ReadFileBytes(probe), "window=4660\nparameters=logo.bmp 3\ndouble-nul=1\n");
    // The library was freed again.
    EXPECT_EQ(::GetModuleHandleW(L"addon_probe.dll"), nullptr);

    // A plug-in's BeforeShow takes no arguments; called as an add-on with three it does no harm.
    const std::filesystem::path plugin = folder.Path() / L"myplug.dll";
    std::filesystem::copy_file(BinFolder() / L"sampleplug.dll", plugin);
    RunAddOnLibrary(plugin.string(), nullptr, "x");
    // Missing libraries and libraries without the export do nothing.
    RunAddOnLibrary((folder.Path() / L"missing.dll").string(), nullptr, "");
    wchar_t system[MAX_PATH];
    ::GetSystemDirectoryW(system, MAX_PATH);
    // A system library stands for the case where loading works but there is no BeforeShow to call.
    // These last calls pass by returning at all, since there is no result to check.
    RunAddOnLibrary((std::filesystem::path(system) / L"version.dll").string(), nullptr, "");
}

} // namespace
} // namespace vt
