/*
 * Runs PluginTable against a fake library system that logs each load, call and free, so the tests
 * can check order as well as results. Each test registers libraries by path, loads a list made by
 * ReadPluginList or by hand, and then sends commands, events or an unload. Faults are simulated as
 * outcomes: those in loading, initialising, uninitialising and freeing produce a message, while
 * those in commands and events are swallowed. The log is often cleared after loading so that only
 * the later calls are compared.
 */
#include "commands/command_text.h"
#include "commands/plugins/plugin_table.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace vt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A library as the fake system knows it: its exports and how its calls behave.
struct FakeLibrary {
    // A library exports everything unless a test removes a name.
    std::set<std::string> exports = {"WendrixInit", "FSCommandFunction", "BeforeShow", "AfterShow",
                                     "WendrixUninit"};
    bool loadFaults = false;
    // Names of the calls that end in a fault, with "free" for the freeing itself.
    std::set<std::string> faultingCalls;
    // What FSCommandFunction does with the text: sets handled, returns a text.
    std::function<PluginSystem::CommandResult(const std::string&, bool)> command;
};

class FakeSystem : public PluginSystem {
public:
    std::map<std::string, FakeLibrary> libraries; // by path; a path not here does not load
    std::vector<std::string> calls;
    // Runs inside a call, right after it is logged, so a test can call back into the table while
    // the table is busy.
    std::function<void(const std::string& call)> duringCall;

    LoadResult Load(const std::string& path) override {
        Record("load " + path);
        auto it = libraries.find(path);
        if (it == libraries.end()) return {};
        if (it->second.loadFaults) return {0, Outcome::Faulted};
        // The module number is the position in paths_ plus one, which leaves 0 for no module.
        // Paths are never removed, so a number isn't given out twice, even for the same file.
        paths_.push_back(path);
        return {paths_.size(), Outcome::Done};
    }
    bool HasExport(Module module, std::string_view name) override {
        return Library(module).exports.count(std::string(name)) != 0;
    }
    Outcome Init(Module module, const std::string& initText) override {
        return Call(module, "WendrixInit", initText);
    }
    CommandResult Command(Module module, const std::string& text, bool handled) override {
        const Outcome outcome = Call(module, "FSCommandFunction", text);
        CommandResult result;
        result.handled = handled;
        if (Library(module).command) result = Library(module).command(text, handled);
        // Set after the library's own answer, so that one call can return a text and fault at the
        // same time.
        result.outcome = outcome;
        return result;
    }
    Outcome Event(Module module, std::string_view name) override {
        return Call(module, std::string(name), "");
    }
    Outcome Uninit(Module module) override { return Call(module, "WendrixUninit", ""); }
    Outcome Free(Module module) override { return Call(module, "free", ""); }

private:
    // at() throws for a number that was never handed out, so a call on a plug-in that didn't load
    // fails the test.
    FakeLibrary& Library(Module module) { return libraries.at(paths_.at(module - 1)); }
    void Record(const std::string& call) {
        // Logged before the hook runs, so calls made from within the hook come later in the log.
        calls.push_back(call);
        if (duringCall) duringCall(call);
    }
    Outcome Call(Module module, const std::string& name, const std::string& argument) {
        const std::string& path = paths_.at(module - 1);
        // Only the part after the last backslash is logged: "sub\b.dll" appears as "b.dll". An
        // empty argument adds no trailing space.
        Record(name + " " + path.substr(path.rfind('\\') + 1) + (argument.empty() ? "" : " " + argument));
        return Library(module).faultingCalls.count(name) ? Outcome::Faulted : Outcome::Done;
    }
    std::vector<std::string> paths_;
};

class RecordedMessages : public PluginMessages {
public:
    std::vector<std::string> shown;
    void Show(const std::string& text) override { shown.push_back(text); }
};

const std::string kRuntime = "C:\\Temp\\Wdx_Rt\\";

// The fixture holds the system and the messages, and each test makes its table as a local. The
// table therefore goes first, which matters because its end still unloads plug-ins through the
// system.
class PluginTableTest : public ::testing::Test {
protected:
    FakeSystem system;
    RecordedMessages messages;

    // Stores a copy, so a library has to be set up before it is added, and added before the list
    // is loaded.
    void Add(const std::string& file, FakeLibrary library = {}) {
        system.libraries[kRuntime + file] = library;
    }
    static PluginSystem::CommandResult Returns(std::optional<std::string> text, bool handled) {
        PluginSystem::CommandResult result;
        result.replacement = std::move(text);
        result.handled = handled;
        return result;
    }
};

TEST_F(PluginTableTest, LoadsInListOrderAndInitialisesWithTheText) {
    Add("a.dll");
    Add("sub\\b.dll");
    PluginTable table(system, messages);
    table.LoadPlugins(ReadPluginList("a\va.dll first\nb\vsub\\b.dll second text\n"), kRuntime);
    // Each library is initialised before the next one is loaded.
    EXPECT_THAT(system.calls,
                ElementsAre("load " + kRuntime + "a.dll", "WendrixInit a.dll first",
                            "load " + kRuntime + "sub\\b.dll", "WendrixInit b.dll second text"));
    EXPECT_THAT(messages.shown, IsEmpty());
    EXPECT_EQ(table.PluginCount(), 2u);
}

TEST_F(PluginTableTest, LoadFailuresAndFaults) {
    FakeLibrary faultingLoad;
    faultingLoad.loadFaults = true;
    Add("crash.dll", faultingLoad);
    FakeLibrary faultingInit;
    faultingInit.faultingCalls = {"WendrixInit"};
    Add("init.dll", faultingInit);
    FakeLibrary noExports;
    noExports.exports.clear();
    Add("bare.dll", noExports);
    Add("good.dll");
    PluginTable table(system, messages);
    // The space after each name is needed: without it the entry would have an empty file name and
    // the name as its text.
    table.LoadPlugins(ReadPluginList("m\vmissing.dll \nc\vcrash.dll \ni\vinit.dll \nb\vbare.dll \n"
                                     "up\v..\\good.dll \ng\vgood.dll \n"),
                      kRuntime);

    // A library that does not load is skipped silently, one whose loading faulted is reported; a name
    // leaving the runtime folder is not even tried.
    EXPECT_THAT(messages.shown,
                ElementsAre("Error loading plug-in crash.dll", "Error initializing plug-in init.dll"));
    EXPECT_EQ(std::count(system.calls.begin(), system.calls.end(), "load " + kRuntime + "..\\good.dll"), 0);
    const auto& plugins = table.Plugins();
    // Entries that fail keep their place in the table with an empty prefix, so indexes still
    // follow the list: 0 is missing.dll, 1 crash.dll and 4 the name outside the folder.
    ASSERT_EQ(plugins.size(), 6u);
    EXPECT_EQ(plugins[0].prefix, "");
    EXPECT_EQ(plugins[1].prefix, "");
    EXPECT_EQ(plugins[4].prefix, "");
    // An initialisation fault keeps the plug-in.
    EXPECT_EQ(plugins[2].prefix, "i");
    EXPECT_NE(plugins[2].module, 0u);
    // A library without exports is still loaded and kept; it just can't receive commands.
    EXPECT_FALSE(plugins[3].hasCommandFunction);
    EXPECT_TRUE(plugins[5].hasCommandFunction);

    // No command reaches the skipped ones, even one that would match their old prefix.
    std::string text = "crash.x";
    // Every text begins with an empty prefix, so comparing prefixes alone would not keep this
    // command from the skipped entries.
    EXPECT_FALSE(table.RunPluginHooks(text));
    EXPECT_THAT(system.calls,
                ::testing::Not(::testing::Contains(::testing::StartsWith("FSCommandFunction"))));
}

TEST_F(PluginTableTest, CommandsReachEveryPluginWhosePrefixTheyBeginWith) {
    Add("my.dll");
    Add("other.dll");
    Add("upper.dll");
    Add("all.dll");
    PluginTable table(system, messages);
    // The command is lower-cased for the comparison but the prefix is not, so the entry with
    // MYPLUG is never reached.
    table.LoadPlugins(ReadPluginList("myplug\vmy.dll \nother\vother.dll \nMYPLUG\vupper.dll \nm\vall.dll \n"),
                      kRuntime);
    // "myplu" is shorter than the prefix "myplug" and reaches only all.dll, whose prefix is "m".
    // "xmyplug" holds the prefix but doesn't begin with it, so it reaches none.
    for (const char* command : {"myplug.x", "MYPLUG.x", "MyPlug", "other", "myplu", "xmyplug"}) {
        system.calls.clear();
        std::string text = command;
        EXPECT_FALSE(table.RunPluginHooks(text));
        std::vector<std::string> reached;
        // 18 is the length of "FSCommandFunction " with its space, which leaves the file name and
        // the text.
        for (const std::string& call : system.calls)
            if (call.starts_with("FSCommandFunction ")) reached.push_back(call.substr(18));
        // Built in list order, since more than one plug-in can match. The text arrives in its
        // original case.
        std::vector<std::string> expected;
        const std::string lower = AsciiLower(command);
        if (lower.starts_with("myplug")) expected.push_back(std::string("my.dll ") + command);
        if (lower.starts_with("other")) expected.push_back(std::string("other.dll ") + command);
        if (lower.starts_with("m")) expected.push_back(std::string("all.dll ") + command);
        EXPECT_EQ(reached, expected) << command;
    }
}

TEST_F(PluginTableTest, ReplacedTextsAndTheHandledFlag) {
    FakeLibrary first;
    // Changes "p.x" to "p.x.one" and leaves the command unhandled.
    first.command = [](const std::string& text, bool) { return Returns(text + ".one", false); };
    Add("first.dll", first);
    FakeLibrary second;
    // Returns no text, which keeps the current one. It sets the flag only on seeing "p.x.one", so
    // the final true also proves that the first replacement was passed on.
    second.command = [](const std::string& text, bool handled) {
        return Returns(std::nullopt, handled || text == "p.x.one");
    };
    Add("second.dll", second);
    FakeLibrary third;
    // The text "quit" comes with a fault and must not reach the caller.
    third.command = [](const std::string&, bool handled) { return Returns("quit", handled); };
    third.faultingCalls = {"FSCommandFunction"};
    Add("third.dll", third);
    FakeLibrary fourth;
    fourth.command = [](const std::string&, bool handled) { return Returns("last", handled); };
    Add("fourth.dll", fourth);
    PluginTable table(system, messages);
    table.LoadPlugins(ReadPluginList("p\vfirst.dll \np\vsecond.dll \np\vthird.dll \np\vfourth.dll \n"),
                      kRuntime);

    std::string text = "p.x";
    // The second handles the first one's text; the third faults (its text is dropped, the fault
    // swallowed); the fourth is still called, sees the flag and replaces the text.
    EXPECT_TRUE(table.RunPluginHooks(text));
    EXPECT_EQ(text, "last");
    EXPECT_THAT(messages.shown, IsEmpty());
    // The third plug-in still got the first one's text, so the missing text from the second didn't
    // clear it.
    EXPECT_EQ(std::count(system.calls.begin(), system.calls.end(), "FSCommandFunction third.dll p.x.one"), 1);
}

TEST_F(PluginTableTest, EventsInListOrderToLoadedPluginsThatExportThem) {
    FakeLibrary noAfterShow;
    // Without the export, a.dll must be left out of the second event.
    noAfterShow.exports.erase("AfterShow");
    Add("a.dll", noAfterShow);
    FakeLibrary faulting;
    faulting.faultingCalls = {"BeforeShow"};
    Add("b.dll", faulting);
    Add("c.dll");
    PluginTable table(system, messages);
    table.LoadPlugins(ReadPluginList("a\va.dll \nx\vmissing.dll \nb\vb.dll \nc\vc.dll \n"), kRuntime);
    system.calls.clear();
    table.CallPluginEvent("BeforeShow");
    table.CallPluginEvent("AfterShow");
    // The fault of b.dll in BeforeShow neither stops c.dll from being called nor bars b.dll from
    // AfterShow. The entry that never loaded gets nothing.
    EXPECT_THAT(system.calls, ElementsAre("BeforeShow a.dll", "BeforeShow b.dll", "BeforeShow c.dll",
                                          "AfterShow b.dll", "AfterShow c.dll"));
    EXPECT_THAT(messages.shown, IsEmpty());
}

TEST_F(PluginTableTest, UnloadingEndsCommandsFirstThenUninitialisesAndFreesEach) {
    FakeLibrary faultingUninit;
    faultingUninit.faultingCalls = {"WendrixUninit"};
    Add("a.dll", faultingUninit);
    FakeLibrary faultingFree;
    faultingFree.faultingCalls = {"free"};
    // Without this export b.dll goes straight to being freed.
    faultingFree.exports.erase("WendrixUninit");
    Add("b.dll", faultingFree);
    PluginTable table(system, messages);
    table.LoadPlugins(ReadPluginList("p\va.dll \nx\vmissing.dll \np\vb.dll \n"), kRuntime);
    system.calls.clear();

    // A plug-in whose uninitialisation sends a command meets an empty table.
    std::vector<bool> handledDuringUnload;
    // Set only after loading, so it sees just the calls of the unload.
    system.duringCall = [&](const std::string& call) {
        if (call.starts_with("WendrixUninit")) {
            std::string text = "p.x";
            // Both plug-ins have the prefix "p". If the table were emptied only at the end, this
            // would put an FSCommandFunction call in the log below.
            handledDuringUnload.push_back(table.RunPluginHooks(text));
        }
    };
    table.UnloadPlugins();
    EXPECT_EQ(table.PluginCount(), 0u);
    // a.dll is freed although its uninitialisation faulted, and b.dll follows. The entry between
    // them that didn't load is passed over.
    EXPECT_THAT(system.calls, ElementsAre("WendrixUninit a.dll", "free a.dll", "free b.dll"));
    EXPECT_THAT(handledDuringUnload, ElementsAre(false));
    EXPECT_THAT(messages.shown,
                ElementsAre("Error uninitializing plug-in a.dll", "Error unloading plug-in b.dll"));

    // Once is enough: neither a second unload nor the table's end frees anything again.
    system.calls.clear();
    // With the table empty, a second unload and a later event make no calls.
    table.UnloadPlugins();
    table.CallPluginEvent("AfterShow");
    EXPECT_THAT(system.calls, IsEmpty());
}

TEST_F(PluginTableTest, TheTableFreesWhatIsStillLoadedWhenItGoes) {
    Add("a.dll");
    {
        PluginTable table(system, messages);
        table.LoadPlugins(ReadPluginList("p\va.dll \n"), kRuntime);
        // Cleared inside the braces, so the log holds only what the table's destructor does at the
        // closing one.
        system.calls.clear();
    }
    EXPECT_THAT(system.calls, ElementsAre("WendrixUninit a.dll", "free a.dll"));
}

TEST_F(PluginTableTest, OneHundredSlots) {
    std::vector<PluginListEntry> list;
    // Built by hand because ReadPluginList would already stop at one hundred; the table has to
    // keep the limit itself. Repeating one file is enough, as each load gets its own module
    // number.
    for (int i = 0; i < 120; ++i) list.push_back({"p", "a.dll", ""});
    Add("a.dll");
    PluginTable table(system, messages);
    table.LoadPlugins(list, kRuntime);
    EXPECT_EQ(table.Plugins().size(), kPluginSlots);
}

} // namespace
} // namespace vt
