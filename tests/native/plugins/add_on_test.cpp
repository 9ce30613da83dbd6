/*
 * Checks how an add-on command is split into a kind, a full path and parameters, then what
 * RunAddOn makes of such a command on a host that only records its calls. The first space ends the
 * file name, and the end of that name decides between library, program and nothing.
 */
#include "commands/plugins/add_on.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vt {
namespace {

using ::testing::ElementsAre;

const std::string kRuntime = "C:\\Temp\\Wdx_Rt\\";

TEST(ParseAddOnCommand, FileNameInTheRuntimeFolderAndKindByExtension) {
    using Kind = AddOnCommand::Kind;
    const struct {
        const char* line;
        Kind kind;
        // Empty whenever the kind is Nothing, while the parameters are still split off. In "tool
        // x.exe" the name is just "tool", so the extension in the parameters doesn't count; a
        // leading space leaves the name empty.
        const char* path;
        const char* parameters;
    } cases[] = {
        {"splash.dll \"logo.bmp\" 3", Kind::Library, "C:\\Temp\\Wdx_Rt\\splash.dll", "\"logo.bmp\" 3"},
        {"Splash.DLL", Kind::Library, "C:\\Temp\\Wdx_Rt\\Splash.DLL", ""},
        {"tool.exe /a /b", Kind::Program, "C:\\Temp\\Wdx_Rt\\tool.exe", "/a /b"},
        {"sub\\tool.EXE x", Kind::Program, "C:\\Temp\\Wdx_Rt\\sub\\tool.EXE", "x"},
        {"readme.txt x", Kind::Nothing, "", "x"},
        {"tool x.exe", Kind::Nothing, "", "x.exe"},
        {"sub.exe\\tool a", Kind::Nothing, "", "a"},
        {"", Kind::Nothing, "", ""},
        {" tool.exe", Kind::Nothing, "", "tool.exe"},
        // Files outside the runtime folder are not run.
        {"..\\tool.exe a", Kind::Nothing, "", "a"},
        {"C:\\Windows\\notepad.exe a", Kind::Nothing, "", "a"},
        {"\\\\server\\share\\x.dll", Kind::Nothing, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const AddOnCommand command = ParseAddOnCommand(c.line, kRuntime);
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.path, c.path);
        EXPECT_EQ(command.parameters, c.parameters);
    }
    // A folder without its closing backslash gets one before the name is added.
    EXPECT_EQ(ParseAddOnCommand("a.exe", "C:\\Temp\\Wdx_Rt").path, "C:\\Temp\\Wdx_Rt\\a.exe");
}

// Writes each call as one line of text, so a single comparison checks the calls, their arguments
// and their order.
class RecordingHost : public AddOnHost {
public:
    std::vector<std::string> calls;
    void ClearCustomMenuItems() override { calls.push_back("clear"); }
    void RunLibrary(const std::string& path, std::uintptr_t window, const std::string& parameters) override {
        calls.push_back("library " + path + " " + std::to_string(window) + " " + parameters);
    }
    void StartProgram(const std::string& commandLine) override { calls.push_back("program " + commandLine); }
};

TEST(RunAddOn, ClearsTheCustomItemsThenRunsTheLibraryOrProgram) {
    RecordingHost host;
    RunAddOn(77, "splash.dll logo.bmp", kRuntime, host);
    RunAddOn(77, "tool.exe /x", kRuntime, host);
    RunAddOn(77, "notes.txt", kRuntime, host);
    // Each command clears the menu items first, even notes.txt, which then runs nothing. A program
    // gets one command line with its path in quotes; a library gets path, window and parameters
    // separately.
    EXPECT_THAT(host.calls, ElementsAre("clear", "library C:\\Temp\\Wdx_Rt\\splash.dll 77 logo.bmp", "clear",
                                        "program \"C:\\Temp\\Wdx_Rt\\tool.exe\" /x", "clear"));
}

} // namespace
} // namespace vt
