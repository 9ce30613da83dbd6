// The player's system calls as a packed projector redirects them: in-memory files, the module file
// name and the keys the main window has seen.

#include "swf/movie_writer.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <algorithm>
#include <cwctype>
#include <gtest/gtest.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

// The session's in-memory files, read by the movie's loadVariables under several spellings.
swf::ActionWriter InMemoryReads() {
    swf::ActionWriter actions;
    LoadVariablesAndTrace(actions, "C:\\nowhere\\VARS.txt", "colour");
    LoadVariablesAndTrace(actions, "some/deeper/Other.TXT", "shape");
    actions.SetVariable("colour", "none");
    LoadVariablesAndTrace(actions, "inmem%\\Vars.Txt", "colour");
    LoadVariablesAndTrace(actions, "EngineVars.txt", "EnginePresent");
    LoadVariablesAndTrace(actions, "missing.txt", "missing");
    Probe(actions, "openwrite:vars.txt");
    Probe(actions, "modulefilename");
    return actions;
}

PackRequest InMemoryRequest(const std::string& title) {
    PackRequest request = FreeRequest(title, MovieRunning(InMemoryReads()));
    request.items = {TextItem("Vars.TXT", ":InMemoryFile:", "colour=blue"),
                     TextItem("Other.txt", ":InMemoryFile:", "shape=round")};
    return request;
}

TEST(EngineIntercept, TheMovieReadsInMemoryFilesInAnyCaseAndFolderWhileWritesGoToTheDisk) {
    PackRequest request = InMemoryRequest("In memory");
    request.settings.SetByName("InitialDirMode", 2);
    Projector projector(request);
    const EngineRun run = RunUntilDone(projector);
    ASSERT_TRUE(run.windowShown);
    ASSERT_TRUE(run.movieDone);
    EXPECT_EQ(run.exitCode, 0u);

    for (const char* line :
         {"file\tC:\\nowhere\\VARS.txt\tok 11", "trace\tcolour=blue", "file\tsome/deeper/Other.TXT\tok 11",
          "trace\tshape=round", "file\tinmem%\\Vars.Txt\tok 11", "trace\tEnginePresent=1",
          "file\tmissing.txt\tfail 2"})
        EXPECT_TRUE(run.Traced(line)) << line;
    EXPECT_FALSE(run.Traced("trace\tcolour=none")) << "inmem% did not reach the in-memory file";

    // The write went to a real file of that name in the current directory, not to the entry.
    EXPECT_EQ(run.ProbeResult("openwrite:vars.txt"), "ok");
    EXPECT_EQ(ReadFileBytes(projector.Folder() / L"vars.txt"), "");
    // Nothing of the in-memory files reached the runtime folder.
    for (const auto& folder : projector.RuntimeFolders())
        EXPECT_FALSE(std::filesystem::exists(folder / L"vars.txt"));

    const std::optional<std::string> module = run.ProbeResult("modulefilename");
    ASSERT_TRUE(module);
    EXPECT_EQ(Lower(win32::Utf8ToWide(*module)), Lower((projector.Folder() / L"reduvedu.swf").wstring()));
}

// Run from the runtime folder, the player's own file name follows the current directory there.
TEST(EngineIntercept, TheModuleFileNameFollowsTheCurrentDirectory) {
    PackRequest request = InMemoryRequest("Module name");
    request.settings.SetByName("InitialDirMode", 1);
    Projector projector(request);
    std::vector<std::filesystem::path> folders;
    const EngineRun run = RunUntilDone(projector, projector.Options(),
                                       [&](const RunningEngine&) { folders = projector.RuntimeFolders(); });
    ASSERT_TRUE(run.movieDone);
    ASSERT_EQ(folders.size(), 1u);
    const std::optional<std::string> module = run.ProbeResult("modulefilename");
    ASSERT_TRUE(module);
    EXPECT_EQ(Lower(win32::Utf8ToWide(*module)), Lower((folders[0] / L"reduvedu.swf").wstring()));
    EXPECT_TRUE(run.Traced("trace\tcolour=blue"));
    EXPECT_TRUE(run.Traced("trace\tEnginePresent=1"));
}

// A 32 x 32 monochrome cursor file.
std::vector<std::uint8_t> CursorFile() {
    std::vector<std::uint8_t> file(6 + 16 + 40 + 8 + 128 + 128, 0);
    auto u16 = [&](std::size_t at, std::uint16_t v) {
        file[at] = static_cast<std::uint8_t>(v);
        file[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto u32 = [&](std::size_t at, std::uint32_t v) {
        u16(at, static_cast<std::uint16_t>(v));
        u16(at + 2, static_cast<std::uint16_t>(v >> 16));
    };
    u16(2, 2); // cursor
    u16(4, 1);
    file[6] = 32;
    file[7] = 32;
    u32(6 + 8, static_cast<std::uint32_t>(file.size() - 22));
    u32(6 + 12, 22);
    u32(22, 40);
    u32(26, 32);
    u32(30, 64); // the picture and its mask
    u16(34, 1);
    u16(36, 1);
    u32(62 + 4, 0x00FFFFFF); // the second colour is white
    return file;
}

struct CursorCase {
    const char* name;
    bool withCursor;
    const char* setCursorAnswer;
};

class EngineCursor : public ::testing::TestWithParam<CursorCase> {};

// While the session's cursor is in use the player cannot change the pointer.
TEST_P(EngineCursor, ThePlayerKeepsTheSessionsCursor) {
    swf::ActionWriter actions;
    Probe(actions, "setcursor");
    PackRequest request = FreeRequest("Cursor", MovieRunning(actions));
    if (GetParam().withCursor) request.items.push_back({"Pointer.CUR", "", "The Cursor File", CursorFile()});
    Projector projector(request);
    bool cursorFileLeft = true;
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine&) {
        cursorFileLeft = false;
        for (const auto& folder : projector.RuntimeFolders())
            cursorFileLeft = cursorFileLeft || std::filesystem::exists(folder / L"pointer.cur");
    });
    ASSERT_TRUE(run.movieDone);
    EXPECT_EQ(run.ProbeResult("setcursor"), GetParam().setCursorAnswer);
    EXPECT_FALSE(cursorFileLeft) << "the cursor file stays after it was loaded";
}

INSTANTIATE_TEST_SUITE_P(Pointer, EngineCursor,
                         ::testing::Values(CursorCase{"SessionCursor", true, "unchanged"},
                                           CursorCase{"NoCursor", false, "arrow"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The player's own menu, with the settings' extra line and two of the engine's items: the sound item
// (its check mark follows the Mute preference) and Close.
PackRequest MenuRequest(std::int32_t force) {
    PackRequest request = FreeRequest("Menu", MovieRunning(swf::ActionWriter()));
    request.settings.SetByName("PrefDefaults[0]", 1); // the mouse reaches the movie
    request.settings.SetByName("RightClickMenuForce", force);
    request.settings.SetByName("RemovedPlayerMenuCount", 3);
    const std::int32_t removed[] = {20042, 20030, 20046};
    for (int i = 0; i < 3; ++i)
        request.settings.SetByName("RemovedPlayerMenuIds[" + std::to_string(i) + "]", removed[i]);
    request.settings.SetByName("CustomMenuLines", "Next");
    request.settings.SetByName("MenuSwitches[0]", 1);
    request.settings.SetByName("MenuItems.CloseCaption", "Close");
    request.settings.SetByName("MenuItems.SoundSwitch", 1);
    request.settings.SetByName("MenuItems.SoundCaption", "Sound");
    return request;
}

// Right-clicks the window, waits for the menu and closes it with Escape; the ids the player traced.
std::optional<std::string> ShowPlayerMenu(const Process& process, HWND window,
                                          const std::filesystem::path& trace) {
    PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
    PostMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(30, 30));
    const std::optional<WindowInfo> menu =
        WaitForWindow(process, {.className = L"#32768", .visibleOnly = true}, kEngineTimeout);
    if (!menu) return std::nullopt;
    PostMessageW(menu->handle, WM_KEYDOWN, VK_ESCAPE, 1);
    const std::optional<std::string> line = WaitForLine(
        trace, [](const std::string& text) { return text.starts_with("menu\t"); }, kEngineTimeout);
    if (!line) return std::nullopt;
    return line->substr(5);
}

struct MenuCase {
    const char* name;
    std::int32_t force;
    const char* ids;
};

class EngineMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(EngineMenu, ThePlayersMenuShowsWhatTheSettingsLeaveAndTheEnginesItems) {
    Projector projector(MenuRequest(GetParam().force));
    std::optional<std::string> ids;
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine& engine) {
        ids = ShowPlayerMenu(engine.process, engine.window, engine.trace);
    });
    ASSERT_TRUE(run.movieDone);
    EXPECT_EQ(ids, GetParam().ids);
    EXPECT_EQ(run.exitCode, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, EngineMenu,
    ::testing::Values(MenuCase{"PlayerItemsLeftIn", 1,
                               "-1,0,20039,20043,0,20025,20040,20041,0,20027,20048,0,41000,0,40013,40006"},
                      MenuCase{"PlayerItemsForcedOut", 0, "41000,0,40013,40006"}),
    [](const auto& test) { return std::string(test.param.name); });

// A movie that asks for the state of the A key on every other frame, for ever.
std::vector<std::uint8_t> KeyWatchingMovie() {
    swf::ActionWriter probe;
    Probe(probe, "keystate:65");
    swf::ActionWriter again;
    again.GotoFrame(0).Play();
    return swf::MovieWriter(6, 320 * 20, 200 * 20, 20)
        .DoAction(probe)
        .ShowFrame()
        .DoAction(again)
        .ShowFrame()
        .Finish();
}

// The number of lines of the trace that are the key probe's answer.
std::size_t CountKeyAnswers(const std::filesystem::path& trace, const std::string& answer) {
    const std::vector<std::string> lines = ReadLines(trace);
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "probe\tkeystate:65\t" + answer));
}

struct KeyCase {
    const char* name;
    int keyboardForce; // 2 leaves the preference (on by default here) to the user
    bool seenDown;
};

class EngineKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EngineKeys, ThePlayerSeesTheKeysTheWindowWasGivenWhileKeyboardInputIsOn) {
    PackRequest request = FreeRequest("Keys", KeyWatchingMovie());
    request.settings.SetByName("PrefDefaults[1]", 1);
    request.settings.SetByName("KeyboardInteractionForce", GetParam().keyboardForce);
    Projector projector(request);
    Process process = projector.Start();
    const std::optional<WindowInfo> window =
        WaitForWindow(process, {.className = kMainWindowClass, .visibleOnly = true}, kEngineTimeout);
    ASSERT_TRUE(window);
    const std::filesystem::path trace = projector.TracePath();
    ASSERT_TRUE(WaitUntil([&] { return CountKeyAnswers(trace, "up") > 0; }, kEngineTimeout));

    PostMessageW(window->handle, WM_KEYDOWN, 'A', 1);
    if (GetParam().seenDown) {
        EXPECT_TRUE(WaitUntil([&] { return CountKeyAnswers(trace, "down") > 0; }, kEngineTimeout));
        PostMessageW(window->handle, WM_KEYUP, 'A', 0xC0000001);
        // Let the probe answer from before the release pass, then the key must be up again.
        const std::size_t upsBefore = CountKeyAnswers(trace, "up");
        EXPECT_TRUE(WaitUntil([&] { return CountKeyAnswers(trace, "up") > upsBefore + 1; }, kEngineTimeout));
    } else {
        const std::size_t upsBefore = CountKeyAnswers(trace, "up");
        ASSERT_TRUE(WaitUntil([&] { return CountKeyAnswers(trace, "up") > upsBefore + 5; }, kEngineTimeout));
        EXPECT_EQ(CountKeyAnswers(trace, "down"), 0u);
        PostMessageW(window->handle, WM_KEYUP, 'A', 0xC0000001);
    }
    PostMessageW(window->handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, EngineKeys,
                         ::testing::Values(KeyCase{"Free", 2, true}, KeyCase{"ForcedOff", 0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vt::e2e
