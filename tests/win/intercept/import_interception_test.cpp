/*
 * Runs small generated movies in a hosted player and reads the trace it leaves, to check that
 * calls made through the player's redirected imports get the engine's answers. A movie asks for a
 * call with a "standin:" address; the result comes back as a "probe" line, and file, menu and
 * cursor behaviour is checked the same way. Some tests call the replacement functions directly
 * instead, where the exact return values matter. All of them share one process-wide engine object,
 * so the fixture hosts the player before replacing its imports and resets the sound, cursor, main
 * window and keys afterwards.
 */
#include "player/intercept/import_interception.h"
#include "player/intercept/import_replacements_win.h"
#include "swf/movie_writer.h"
#include "tests/win/player/player_test_support.h"
#include "ui/message_loop.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vt::test {
namespace {

using swf::ActionWriter;
using swf::MovieWriter;

// GetTempPathW ends its answer with a backslash, which the path type accepts, so a name joined
// with / gets no second separator.
std::filesystem::path TempFolder() {
    wchar_t directory[MAX_PATH];
    GetTempPathW(MAX_PATH, directory);
    return std::filesystem::path(directory);
}

// The folders behind the path macros: the engine "lives" in the temporary folder.
class TestFolders : public MacroFolderSource {
public:
    std::string ExecutablePath() override { return (TempFolder() / "vt_intercept_engine.exe").string(); }
    std::string DocumentsFolder() override { return TempFolder().string(); }
    std::string AppDataFolder() override { return TempFolder().string(); }
    std::string RuntimeFolder() override { return TempFolder().string(); }
    std::string FirstCdromDrive() override { return ""; }
};

// What the engine configures once for the process.
struct EngineSide {
    // In-memory files stay in this table from test to test, which is why the tests use file names
    // of their own.
    MemoryFileTable files;
    TestFolders folders;
    Latin1CodePage codePage;
    // Must stay below folders and codePage: members are initialised in the order they are
    // declared, and this one is built from both.
    PathMacros macros{folders, codePage};
    EngineSettings settings;
    // The ids of the extra menu lines that were chosen, in the order the handler was called.
    std::vector<std::uint32_t> extraLinesRun;

    // Registers the addresses of this object's own members, and a handler that captures this, with
    // the process-wide interception. The object therefore must not move or go away while a
    // redirected call can still arrive.
    EngineSide() {
        Interception().SetMemoryFiles(&files);
        Interception().SetPathMacros(&macros);
        Interception().SetSettings(&settings);
        Interception().SetExtraLineHandler([this](std::uint32_t id) { extraLinesRun.push_back(id); });
    }
};

// Built and registered on the first call, then kept until the process ends. What a test leaves in
// files, settings or extraLinesRun is still there for the next one.
EngineSide& Engine() {
    static EngineSide engine;
    return engine;
}

std::string ToText(const std::filesystem::path& path) {
    return path.string();
}

class ImportInterceptionTest : public StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's SetUp, so it has to be looked
        // at here before the player is hosted.
        if (IsSkipped() || HasFatalFailure()) return;
        // Called for its effect: the first call registers the engine's side, which must be in
        // place before a redirected function can run.
        Engine();
        // Hosting comes first because the player's module has to be in the process before its
        // import words can be found.
        ASSERT_TRUE(player_.Host(host_.Get(), true));
        // The player module may have been loaded afresh for this test; words already replaced are not
        // found again.
        replaced_ = InterceptPlayerImports();
    }
    // Releases the player first, then puts back the process-wide values a test may have changed.
    // Without this a muted sound, a pressed key or the handle of a destroyed window would carry
    // over into the next test. In-memory files are not removed.
    void TearDown() override {
        player_.control.reset();
        Interception().SetSoundMuted(false);
        Interception().SetCustomCursorPath("");
        Interception().SetMainWindow(0);
        Interception().Keys().Clear();
        StandinTest::TearDown();
    }

    // Runs the actions, then waits for the movie's "done".
    bool Run(ActionWriter actions) {
        // Appended last, so "done" is sent after the caller's own actions have run. The writer is
        // taken by value, which leaves the caller's copy as it was.
        actions.Stop().FsCommand("done", "");
        MovieWriter movie(6, 2000, 2000, 24);
        movie.DoAction(actions).ShowFrame();
        return player_.LoadAndWaitFor(movie.Finish(), L"done");
    }

    HostWindow host_;
    TraceFile trace_;
    HostedPlayer player_;
    // Import words replaced by this test's SetUp; 0 when the module was still loaded with its
    // words already replaced.
    std::size_t replaced_ = 0;

private:
};

TEST_F(ImportInterceptionTest, ReplacesThePlayersImportsWithinItsLimit) {
    // Static so that a repeat of this test in the same process still checks the first count other
    // than 0. A later SetUp may find nothing left to replace, and 0 would miss the lower bound.
    static std::size_t first = 0;
    if (first == 0) first = replaced_;
    // Whichever test ran first found the player's imports of the redirected functions.
    EXPECT_GE(first, 8u);
    EXPECT_LE(first, 15u);
    EXPECT_EQ(InterceptPlayerImports(), 0u); // nothing left to replace
    EXPECT_NE(FindPlayerModule(), nullptr);
}

// The scans of the two system libraries run over the real libraries without faulting: each replaces
// the import words of redirected functions it finds (both libraries import some), never more than its
// limit, and a second scan finds nothing left to replace. No other test of this program scans them.
TEST_F(ImportInterceptionTest, TheSystemLibrariesAreScannedWithinTheirLimits) {
    const std::size_t urlmon = InterceptUrlmonImports();
    const std::size_t shlwapi = InterceptShlwapiImports();
    EXPECT_GE(urlmon, 1u) << "the scan of urlmon.dll replaced nothing";
    EXPECT_LE(urlmon, 7u);
    EXPECT_GE(shlwapi, 1u) << "the scan of SHLWAPI.dll replaced nothing";
    EXPECT_LE(shlwapi, 11u);
    EXPECT_EQ(InterceptUrlmonImports(), 0u);
    EXPECT_EQ(InterceptShlwapiImports(), 0u);
}

TEST_F(ImportInterceptionTest, LoadVariablesReadsAnInMemoryFileInAnyCaseAndFolder) {
    Engine().files.StoreMemoryFile("vt_vars.txt", "colour=blue&size=3");
    const std::filesystem::path onDisk = TempFolder() / "vt_vars.txt";
    // With no file of that name on the disk, the variables can only come from the in-memory entry.
    // It also means that the file found at the end was created by the open for writing.
    std::filesystem::remove(onDisk);
    // TestFolders answers with the temporary folder for the folders it knows, so this name leads
    // to the file written just below.
    const std::string local = "local%\\vt_local_vars.txt";
    {
        // The inner block closes the stream, so the text is on the disk before the movie asks for
        // it.
        std::ofstream out(TempFolder() / "vt_local_vars.txt", std::ios::binary);
        out << "shape=round";
    }
    ActionWriter actions;
    // A full path in capitals, a bare name in mixed case and the in-memory prefix all have to lead
    // to the one entry stored as vt_vars.txt.
    for (const char* name : {"C:\\nowhere\\at\\all\\VT_VARS.TXT", "vt_Vars.Txt", "inmem%\\vt_vars.txt"})
        actions.PushString(name).PushString("").GetUrl2(swf::kGetUrl2LoadVariables);
    actions.PushString(local).PushString("").GetUrl2(swf::kGetUrl2LoadVariables);
    actions.GetUrl("standin:openwrite:" + ToText(onDisk), "");
    ASSERT_TRUE(Run(actions));
    // Variables load in the background and may arrive after "done". The test pumps messages until
    // shape, from the last file asked for, is set, and looks at the other two after that.
    EXPECT_TRUE(PumpUntil([&] { return player_.control->GetVariable(L"shape") == L"round"; }));
    EXPECT_EQ(player_.control->GetVariable(L"colour"), L"blue");
    EXPECT_EQ(player_.control->GetVariable(L"size"), L"3");
    // The trace keeps the name as the movie wrote it, and 18 is the length of
    // "colour=blue&size=3".
    for (const char* line : {"file\tC:\\nowhere\\at\\all\\VT_VARS.TXT\tok 18", "file\tvt_Vars.Txt\tok 18",
                             "file\tinmem%\\vt_vars.txt\tok 18"})
        EXPECT_TRUE(trace_.Has(line)) << line;
    // Opening for writing goes to the disk.
    EXPECT_TRUE(trace_.Has("probe\topenwrite:" + ToText(onDisk) + "\tok"));
    EXPECT_TRUE(std::filesystem::exists(onDisk));
    std::filesystem::remove(onDisk);
    std::filesystem::remove(TempFolder() / "vt_local_vars.txt");
}

TEST_F(ImportInterceptionTest, AttributesAndFindAnswerForInMemoryFiles) {
    Engine().files.StoreMemoryFile("vt_found.txt", "0123456789");
    ActionWriter actions;
    actions.GetUrl("standin:attributes:c:\\x\\VT_FOUND.TXT", "");
    actions.GetUrl("standin:findfirst:c:\\x\\vt_found.txt", "");
    ASSERT_TRUE(Run(actions));
    // The player module's attribute calls are not redirected; the find is.
    EXPECT_TRUE(trace_.Has("probe\tfindfirst:c:\\x\\vt_found.txt\tok 10 1"));
}

TEST_F(ImportInterceptionTest, SeeksAndReadsAreServedFromTheEntry) {
    Engine().files.StoreMemoryFile("vt_ten.bin", "0123456789");
    HANDLE file = ReplacementCreateFileA("d:\\Some\\Where\\VT_TEN.BIN", GENERIC_READ, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
    const auto value = reinterpret_cast<std::intptr_t>(file);
    // An entry's handle is a negative number below INVALID_HANDLE_VALUE, which is -1, so it cannot
    // be mistaken for a failed open. The later calls need such a handle, hence the fatal check.
    ASSERT_LE(value, -2);
    ASSERT_GE(value, -2'000'001);
    // A second open gives the same handle, so two openers of one entry also share its read
    // position.
    EXPECT_EQ(ReplacementCreateFileA("vt_ten.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              file);
    // The system's function would read this as the upper half of the distance. Here 77 has no such
    // effect and is overwritten: four back from the end of ten bytes is 6, with an upper half of
    // 0.
    LONG high = 77;
    EXPECT_EQ(ReplacementSetFilePointer(file, -4, &high, FILE_END), 6u);
    EXPECT_EQ(high, 0);
    char buffer[100] = {};
    DWORD read = 0;
    // Asks for 100 bytes with four left after position 6. The short read succeeds and reports the
    // 4 it copied.
    EXPECT_TRUE(ReplacementReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    DWORD sizeHigh = 5;
    EXPECT_EQ(ReplacementGetFileSize(file, &sizeHigh), 10u);
    EXPECT_EQ(sizeHigh, 0u);
    // Puts the position at 2. The empty read that follows succeeds without moving it, so the three
    // bytes read after the close are "234".
    EXPECT_EQ(ReplacementSetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
    EXPECT_TRUE(ReplacementReadFile(file, buffer, 0, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(ReplacementCloseHandle(file));
    // Closing changes nothing: the position is still there.
    EXPECT_TRUE(ReplacementReadFile(file, buffer, 3, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "234");
    // A destination that cannot take the bytes is refused rather than written.
    EXPECT_FALSE(ReplacementReadFile(file, reinterpret_cast<void*>(16), 3, &read, nullptr));
    // The wide open finds the same entry; an open for writing does not.
    EXPECT_EQ(ReplacementCreateFileW(L"vt_ten.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              file);
    // The name matches the entry, but a write must reach a real file, so the handle has to be a
    // different one.
    HANDLE disk = ReplacementCreateFileW((TempFolder() / L"vt_ten.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(disk, INVALID_HANDLE_VALUE);
    EXPECT_NE(disk, file);
    // The player has one import for closing both kinds of handle, so a real one must be closed
    // too. The file was opened without sharing, and DeleteFileW would fail while it is open.
    EXPECT_TRUE(ReplacementCloseHandle(disk));
    DeleteFileW((TempFolder() / L"vt_ten.bin").c_str());
    // Called directly, since the player's own attribute calls do not come this way. Drive and case
    // are ignored, and the entry is reported as read-only.
    EXPECT_EQ(ReplacementGetFileAttributesW(L"x:\\VT_TEN.BIN"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

TEST_F(ImportInterceptionTest, ModuleFileNameIsTheMovieInTheCurrentDirectory) {
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    const std::filesystem::path folder = TempFolder() / "vt_intercept_cwd";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    // Read back from the system instead of taken from folder, so that the expected text has the
    // spelling the system reports.
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    ActionWriter actions;
    actions.GetUrl("standin:modulefilename", "");
    // Kept in a variable and asserted later: a fatal check here would leave the test with the
    // whole process still in the temporary directory.
    const bool ran = Run(actions);
    char small[8];
    // Has to run before the old directory is restored, because the answer is built from the
    // current one.
    const DWORD written = ReplacementGetModuleFileNameA(nullptr, small, sizeof small);
    SetCurrentDirectoryW(previous);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(trace_.Has(std::string("probe\tmodulefilename\t") + current + "\\reduvedu.swf"));
    // Windows does not remove a directory that is the process's current one, so this waits until
    // the old one is back.
    std::filesystem::remove(folder);
    // Cut to the buffer, with its zero.
    EXPECT_EQ(written, 7u);
    EXPECT_EQ(std::string(small), std::string(current).substr(0, 7));
}

TEST_F(ImportInterceptionTest, MutedSoundReachesTheDeviceSilent) {
    // The unmuted run comes first to show that the probe can tell sound from silence.
    ActionWriter loud;
    loud.GetUrl("standin:sound", "");
    ASSERT_TRUE(Run(loud));
    EXPECT_TRUE(trace_.Has("probe\tsound\taudible"));
    Interception().SetSoundMuted(true);
    // The first movie's "done" must not be taken for the second's, so the received commands are
    // emptied before the next Run.
    player_.commands.clear();
    ActionWriter muted;
    muted.GetUrl("standin:sound", "");
    ASSERT_TRUE(Run(muted));
    EXPECT_TRUE(trace_.Has("probe\tsound\tsilent"));
}

TEST_F(ImportInterceptionTest, KeysAndCursorFollowTheEngine) {
    // 'Q' is key code 81, the number the movies ask for; 82, which is 'R', is left up for
    // comparison.
    Interception().Keys().Press('Q');
    Interception().SetCustomCursorPath("c:\\cursor.cur");
    ActionWriter withoutWindow;
    withoutWindow.GetUrl("standin:keystate:81", "").GetUrl("standin:setcursor", "");
    ASSERT_TRUE(Run(withoutWindow));
    // No main window yet: the system's answer.
    EXPECT_TRUE(trace_.Has("probe\tkeystate:81\tup"));
    EXPECT_TRUE(trace_.Has("probe\tsetcursor\tunchanged"));

    // From here on the engine's own key table answers: 81 is down and 82, never pressed, is up.
    Interception().SetMainWindow(reinterpret_cast<std::uintptr_t>(host_.Get()));
    Interception().SetCustomCursorPath("");
    // A trace of its own, so the checks below read what the second movie wrote.
    TraceFile second;
    player_.commands.clear();
    ActionWriter withWindow;
    withWindow.GetUrl("standin:keystate:81", "")
        .GetUrl("standin:keystate:82", "")
        .GetUrl("standin:setcursor", "");
    ASSERT_TRUE(Run(withWindow));
    EXPECT_TRUE(second.Has("probe\tkeystate:81\tdown"));
    EXPECT_TRUE(second.Has("probe\tkeystate:82\tup"));
    EXPECT_TRUE(second.Has("probe\tsetcursor\tarrow"));
}

// A timer procedure gets no pointer of the caller's, so the owner and the choice are handed to it
// in globals.
HWND g_menuOwner = nullptr;
// The command id to post, or 0 to close the menu without a choice.
UINT g_choice = 0;

// Runs inside the menu's own message loop, which dispatches the timer. It posts the command a
// click would have produced and then ends the menu, which lets ShowMenu go on.
void CALLBACK ChooseAndClose(HWND, UINT, UINT_PTR, DWORD) {
    if (g_choice) PostMessageW(g_menuOwner, WM_COMMAND, g_choice, 0);
    EndMenu();
}

// Shows the player's menu once (a timer closes it) and gives the trace's menu line.
std::string ShowMenu(HostedPlayer& player, const TraceFile& trace, HWND owner, UINT choice) {
    g_menuOwner = owner;
    g_choice = choice;
    // Must be set before the right click, because that call does not return until the menu closes.
    const UINT_PTR timer = SetTimer(nullptr, 0, 300, ChooseAndClose);
    player.control->OnWindowMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20), nullptr);
    // The timer repeats; left running, it would post the choice again later.
    KillTimer(nullptr, timer);
    std::string shown;
    // A trace can hold several menus from one test, and the last one wins. The 5 skips "menu" and
    // its tab.
    for (const auto& line : trace.Lines())
        if (line.rfind("menu\t", 0) == 0) shown = line.substr(5);
    return shown;
}

// Fills the engine's settings for one scope and puts the defaults back at its end, also when a
// fatal check leaves the test early. It assigns to the registered object in place, so the
// interception sees the change at once.
class MenuSettings {
public:
    // With force 1 the player's items that are not removed stay in the menu; with 0 only the
    // engine's items are shown.
    explicit MenuSettings(std::int32_t force) {
        EngineSettings& s = Engine().settings;
        s = EngineSettings();
        s.SetByName("RightClickMenuForce", force);
        s.SetByName("RemovedPlayerMenuCount", 5);
        const std::int32_t removed[] = {20042, 20030, 20046, -2, 20048};
        for (int i = 0; i < 5; ++i)
            s.SetByName("RemovedPlayerMenuIds[" + std::to_string(i) + "]", removed[i]);
        // Lines are numbered from 41000 and the empty one still uses up a number. The menu
        // therefore shows 41000, a separator (0) and 41002.
        s.SetByName("CustomMenuLines", "Next\r\n\r\nPrevious");
        s.SetByName("MenuSwitches[0]", 1);
        s.SetByName("MenuSwitches[3]", 1);
        s.SetByName("MenuItems.CloseCaption", "Close");
        s.SetByName("MenuItems.SetupCaption", "Setup");
    }
    MenuSettings(const MenuSettings&) = delete;
    MenuSettings& operator=(const MenuSettings&) = delete;
    ~MenuSettings() { Engine().settings = EngineSettings(); }
};

TEST_F(ImportInterceptionTest, ThePlayersMenuShowsWhatTheSettingsLeaveAndTheEnginesItems) {
    ASSERT_TRUE(Run(ActionWriter()));
    {
        MenuSettings settings(1);
        EXPECT_EQ(ShowMenu(player_, trace_, host_.Get(), 0),
                  "20039,20043,0,20025,20040,20041,0,20027,0,41000,0,41002,0,40007,40006");
    }
    {
        MenuSettings settings(0);
        EXPECT_EQ(ShowMenu(player_, trace_, host_.Get(), 0), "41000,0,41002,0,40007,40006");
    }
}

// WM_COMMANDs that reached the test's main window through its window procedure. The menu's own
// message loop may dispatch posted messages before the test looks, so the test records them
// where they land rather than peeking at the queue.
std::vector<std::pair<WPARAM, LPARAM>> g_mainCommands;
// The window's procedure from before the recorder took its place; the recorder passes messages on
// to it.
WNDPROC g_mainBaseProc = nullptr;

// Notes the commands and still passes every message on, so the window behaves as it did before.
LRESULT CALLBACK RecordingMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) g_mainCommands.emplace_back(wParam, lParam);
    return CallWindowProcW(g_mainBaseProc, window, message, wParam, lParam);
}

TEST_F(ImportInterceptionTest, TheEnginesMenuItemsReachTheMainWindow) {
    ASSERT_TRUE(Run(ActionWriter()));
    // A second window, separate from the player's host, so that a command arriving here must have
    // been handed on.
    HostWindow mainWindow;
    g_mainCommands.clear();
    g_mainBaseProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(mainWindow.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingMainProc)));
    Interception().SetMainWindow(reinterpret_cast<std::uintptr_t>(mainWindow.Get()));
    MenuSettings settings(1);
    // The engine object outlives the tests, so ids noted earlier have to go before the exact
    // comparison below.
    Engine().extraLinesRun.clear();

    // The choice reaches the owner window, which hands it on to the main window.
    ShowMenu(player_, trace_, host_.Get(), 40006);
    ui::ProcessPendingMessages();
    ASSERT_EQ(g_mainCommands.size(), 1u);
    // Menu id 40006 reaches the main window as command 141.
    EXPECT_EQ(g_mainCommands[0].first, 141u);
    EXPECT_EQ(g_mainCommands[0].second, 0);

    ShowMenu(player_, trace_, host_.Get(), 41002);
    ui::ProcessPendingMessages();
    // 41002 is the third of the custom lines, "Previous"; its id goes to the registered handler.
    EXPECT_EQ(Engine().extraLinesRun, std::vector<std::uint32_t>{41002});
    // The owner window is subclassed once and says so.
    EXPECT_EQ(SendMessageW(host_.Get(), RegisterWindowMessageW(L"CorvaneSRunnerSvrMessage"), 5, -5), -1696);
    // Gives the window its own procedure back before it is destroyed at the end of the test.
    SetWindowLongPtrW(mainWindow.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_mainBaseProc));
}

} // namespace
} // namespace vt::test
