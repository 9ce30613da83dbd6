/*
 * Starts packed projectors as separate processes and follows them from outside, through their
 * windows, exit codes, player trace, runtime folders and registry values. A test usually builds
 * its session with Request, lets Projector pack it, waits for a window, closes it and checks what
 * is left behind. The order matters: extracted files are looked at while the engine runs, because
 * its exit removes them, whereas the trace and the saved placement are read after the process has
 * ended. Stored preferences have to be written before the start, under the key the Projector
 * names.
 */
#include "swf/movie_writer.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/folder_link.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/process.h"
#include "tests/win/support/projector.h"
#include "tests/win/support/registry_access.h"
#include "tests/win/support/runtime_folders.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

// Unlike FreeRequest, this leaves the force settings of the preferences as they are in a new
// record. The movie never raises "done", so the tests wait for the main window and do not use
// RunUntilDone. Its version 9 is the one the test of the older player looks for in the message.
PackRequest Request(const std::string& title, std::vector<SessionItem> items = {}) {
    PackRequest request;
    request.movie = StillMovie(9);
    request.settings.SetByName("Title", title);
    request.settings.SetByName("BackgroundColor", 0x1FFFFFFF);
    request.items = std::move(items);
    return request;
}

// Every file below folder, as paths relative to it with "/" between levels, sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    // With an error code, a folder that does not exist gives an empty list instead of an
    // exception. An empty result therefore does not tell an empty folder from a missing one.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(folder).generic_string());
    }
    // The file system lists entries in no fixed order, and the tests compare the result with a
    // fixed list.
    std::sort(files.begin(), files.end());
    return files;
}

// A 24-bit 4 x 3 bitmap file, black.
std::vector<std::uint8_t> Bitmap4x3() {
    // A row of 4 pixels takes 12 bytes, already a multiple of 4, so it needs no padding. The file
    // has 54 + 36 = 90 bytes; this and the other header values fit in one byte, and the upper
    // bytes of their fields stay zero.
    std::vector<std::uint8_t> bmp(54 + 12 * 3, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[2] = static_cast<std::uint8_t>(bmp.size());
    bmp[10] = 54;
    bmp[14] = 40;
    bmp[18] = 4;
    bmp[22] = 3;
    bmp[26] = 1;
    bmp[28] = 24;
    return bmp;
}

TEST(EngineStart, NoSessionEndsWithCodeTwo) {
    LaunchOptions options;
    // The engine program itself, with nothing packed behind it, so there is no session to find.
    options.program = DefaultEnginePath();
    Process process = Process::Start(options);
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 2u);
}

// A player older than the movie, with neither an installer nor a download in the session: the user is
// told why, and the engine ends with code 3 leaving no runtime folder.
TEST(EngineStart, PlayerOlderThanTheMovieEndsWithCodeThreeAndNoRuntimeFolder) {
    Projector projector(Request("Too old"));
    LaunchOptions options = projector.Options();
    options.environment.emplace_back(L"STANDIN_FLASH_VERSION", L"0x00010000");
    Process process = Process::Start(options);
    // Neither offer is made: a box without caption says why, and the engine ends once it is answered.
    std::optional<WindowInfo> box = WaitForWindow(
        process, {.className = kDialogClassName, .caption = L"", .visibleOnly = true}, kEngineTimeout);
    ASSERT_TRUE(box) << "no message about the player";
    // The message is looked for in the last text of the box. The number is the version of the
    // movie from Request.
    EXPECT_NE(DialogTexts(box->handle).back().find(L"version 9"), std::wstring::npos);
    ASSERT_TRUE(PressDialogButton(box->handle, IDOK));
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 3u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

// A tag is the path of a folder below the runtime folder, and an empty tag puts the item at the
// top. Names reach the disk in lower case: Logo.PNG with the tag images\big becomes
// images/big/logo.png. Two items share that folder, so it can go only after both files are gone.
TEST(EngineStart, ShowsTheTitleAndRemovesWhatItExtractedExceptItemsWithoutTag) {
    Projector projector(
        Request("Vantrope start", {TextItem("Logo.PNG", "images\\big", "picture"),
                                   TextItem("notes.txt", "images\\big", "notes"),
                                   TextItem("data.txt", "stuff", "data"), TextItem("Keep.TXT", "", "kept")}));
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Vantrope start");
    ASSERT_TRUE(window) << "no main window";

    std::vector<std::filesystem::path> folders = projector.RuntimeFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].filename(), L"Wdx_Rt");
    EXPECT_EQ(FilesBelow(folders[0]), (std::vector<std::string>{"images/big/logo.png", "images/big/notes.txt",
                                                                "keep.txt", "stuff/data.txt"}));
    EXPECT_EQ(ReadFileBytes(folders[0] / L"images" / L"big" / L"logo.png"), "picture");

    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
    EXPECT_EQ(FilesBelow(folders[0]), (std::vector<std::string>{"keep.txt"}));
    // FilesBelow lists files only, so folders left behind empty need checks of their own.
    EXPECT_FALSE(std::filesystem::exists(folders[0] / L"images"));
    EXPECT_FALSE(std::filesystem::exists(folders[0] / L"stuff"));
}

TEST(EngineStart, RuntimeFolderGoesWhenNothingIsLeftInIt) {
    // The only item has a tag, so nothing is kept at exit and the runtime folder itself must go
    // too, unlike in the test before.
    Projector projector(Request("Clean exit", {TextItem("a.txt", "sub", "a")}));
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Clean exit");
    ASSERT_TRUE(window);
    EXPECT_EQ(projector.RuntimeFolders().size(), 1u);
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

TEST(EngineStart, MovieGetsTheParametersAndIsLoaded) {
    Projector projector(Request("Parameters"));
    const std::filesystem::path trace = projector.Folder() / L"trace.txt";
    // The second parameter contains a space and must arrive whole: split in two, it would make
    // ParamCount 3.
    LaunchOptions options = projector.Options({L"a", L"b c"});
    options.environment.emplace_back(L"STANDIN_FLASH_TRACE", trace.wstring());
    Process process = Process::Start(options);
    std::optional<WindowInfo> window = WaitForMain(process, "Parameters");
    ASSERT_TRUE(window);
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);

    const std::vector<std::string> lines = ReadLines(trace);
    // A line that is missing gives the number of lines, so a position below size means the line
    // was traced.
    auto position = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto size = static_cast<std::ptrdiff_t>(lines.size());
    EXPECT_LT(position("setvar\tWendrixVantropePresent\t1"), size);
    EXPECT_LT(position("setvar\tParam1\ta"), size);
    EXPECT_LT(position("setvar\tParam2\tb c"), size);
    EXPECT_LT(position("setvar\tParamCount\t2"), size);
    // The variables come before the movie, so its first frame sees them.
    const std::string load = "load\t" + std::to_string(StillMovie(9).size());
    EXPECT_LT(position("setvar\tParamCount\t2"), position(load));
    // Needed beside the check of the order: if the load were missing, its position would be size,
    // and the line above would pass all the same.
    EXPECT_LT(position(load), size);
}

// The first copy is still running when the second starts, so its folder Wdx_Rt is in use and the
// second must move on to Wdx_Rt1. WaitForMain searches by process, which keeps the two windows
// with the same title apart.
TEST(EngineStart, SecondCopyWithoutSingleInstanceTakesTheNextFolder) {
    Projector projector(Request("Two copies"));
    Process first = projector.Start();
    std::optional<WindowInfo> firstWindow = WaitForMain(first, "Two copies");
    ASSERT_TRUE(firstWindow);
    Process second = projector.Start();
    std::optional<WindowInfo> secondWindow = WaitForMain(second, "Two copies");
    ASSERT_TRUE(secondWindow);

    std::vector<std::wstring> names;
    for (const auto& folder : projector.RuntimeFolders()) names.push_back(folder.filename().wstring());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Wdx_Rt", L"Wdx_Rt1"}));

    EXPECT_EQ(CloseAndWait(second, secondWindow->handle), 0u);
    EXPECT_EQ(CloseAndWait(first, firstWindow->handle), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

TEST(EngineStart, SecondCopyWithSingleInstanceRestoresTheFirstAndEnds) {
    PackRequest request = Request("Single");
    request.settings.SetByName("SingleInstance", 1);
    // The process id makes the name unique to this test run, so a copy started by another run
    // cannot be taken for the first one.
    request.settings.SetByName("InstanceName", "vt-single-" + std::to_string(GetCurrentProcessId()));
    Projector projector(request);
    Process first = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(first, "Single");
    ASSERT_TRUE(window);
    ShowWindow(window->handle, SW_MINIMIZE);
    // The window belongs to another process, so its state is polled. Were it not minimized before
    // the second start, the check for the restored window below would pass without anything having
    // happened.
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(window->handle) != FALSE; }, kEngineTimeout));

    Process second = projector.Start();
    // Nobody closes the second copy: it has to signal the first one and end by itself, with the
    // code of a normal exit.
    EXPECT_EQ(second.WaitOrKill(kEngineTimeout), 0u);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(window->handle) == FALSE; }, kEngineTimeout))
        << "not restored";
    EXPECT_EQ(projector.RuntimeFolders().size(), 1u);
    EXPECT_EQ(CloseAndWait(first, window->handle), 0u);
}

// The two halves differ only in whether a file in the stale folder is held open. In the first the
// engine empties the folder and uses it; in the second it leaves the folder alone and takes the
// next number.
TEST(EngineStart, StaleFolderIsReplacedUnlessAFileInItIsInUse) {
    Projector projector(Request("Stale"));
    const std::filesystem::path stale = projector.TempRoot() / L"Wdx_Rt";
    std::filesystem::create_directories(stale / L"deep");
    WriteFileBytes(stale / L"deep" / L"old.txt", "old");
    {
        Process process = projector.Start();
        std::optional<WindowInfo> window = WaitForMain(process, "Stale");
        ASSERT_TRUE(window);
        // The session has no items, so a file found here could only be the old one.
        EXPECT_TRUE(FilesBelow(stale).empty()) << "the stale folder was not made again";
        EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
    }

    // Succeeds whether or not the exit of the first run removed the folder.
    std::filesystem::create_directories(stale);
    WriteFileBytes(stale / L"busy.txt", "busy");
    // A share mode of 0 refuses every other attempt to open the file. The handle lives until the
    // end of the test, so the file stays in use during the whole second run.
    win32::UniqueHandle busy(CreateFileW((stale / L"busy.txt").c_str(), GENERIC_READ, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(busy);
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Stale");
    ASSERT_TRUE(window);
    std::vector<std::wstring> names;
    for (const auto& folder : projector.RuntimeFolders()) names.push_back(folder.filename().wstring());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Wdx_Rt", L"Wdx_Rt1"}));
    EXPECT_EQ(FilesBelow(stale), (std::vector<std::string>{"busy.txt"}));
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
}

// Something planted where the runtime folder would be: it must be neither followed nor deleted, and
// what it leads to stays whole; the engine takes the next number.
struct PlantedCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Plants it at folder (temp + "Wdx_Rt"), leading to precious where it can; false when this system
    // cannot make it. A link made is kept in link.
    bool (*plant)(const std::filesystem::path& folder, const std::filesystem::path& precious,
                  std::unique_ptr<FolderLink>& link);
};

class EnginePlantedFolder : public ::testing::TestWithParam<PlantedCase> {};

// The item has a tag, so the engine's own folder Wdx_Rt1 must disappear at exit while the planted
// thing stays. That shows the clean-up removes what this run made and nothing else.
TEST_P(EnginePlantedFolder, IsLeftAloneAndTheNextNumberTaken) {
    Projector projector(Request("Planted", {TextItem("a.txt", "sub", "a")}));
    const std::filesystem::path precious = projector.Folder() / L"precious";
    std::filesystem::create_directories(precious / L"inner");
    WriteFileBytes(precious / L"inner" / L"precious.txt", "precious");
    // The engine has not run yet, so the folder that will hold the planted thing has to be made
    // here first.
    std::filesystem::create_directories(projector.TempRoot());
    const std::filesystem::path planted = projector.TempRoot() / L"Wdx_Rt";
    // Owned by the test body, so that the link still stands while the engine starts, runs and
    // cleans up.
    std::unique_ptr<FolderLink> link;
    if (!GetParam().plant(planted, precious, link)) GTEST_SKIP() << "no links on this system";

    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Planted");
    ASSERT_TRUE(window);
    // Checked before closing, because the item is removed at exit.
    EXPECT_EQ(ReadFileBytes(projector.TempRoot() / L"Wdx_Rt1" / L"sub" / L"a.txt"), "a");
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);

    EXPECT_EQ(ReadFileBytes(precious / L"inner" / L"precious.txt"), "precious");
    // For the plain file this is the check that counts, since that case leads nowhere near
    // precious.
    EXPECT_TRUE(std::filesystem::exists(planted));
    EXPECT_FALSE(std::filesystem::exists(projector.TempRoot() / L"Wdx_Rt1"));
}

// The lambdas capture nothing, which lets them convert to the plain function pointer that
// PlantedCase holds.
INSTANTIATE_TEST_SUITE_P(
    RuntimeFolder, EnginePlantedFolder,
    ::testing::Values(
        PlantedCase{"LinkToAnotherFolder",
                    [](const std::filesystem::path& folder, const std::filesystem::path& precious,
                       std::unique_ptr<FolderLink>& link) {
                        // The link itself stands under the runtime folder's name, so taking it for
                        // a folder would extract into precious, or empty it.
                        link = FolderLink::Make(folder, precious);
                        return link != nullptr;
                    }},
        PlantedCase{"File",
                    [](const std::filesystem::path& folder, const std::filesystem::path&,
                       std::unique_ptr<FolderLink>&) {
                        // A file needs no link, so this case can be planted on any system and is
                        // never skipped.
                        WriteFileBytes(folder, "not a folder");
                        return true;
                    }},
        // A stale folder that holds a link: deleting it would walk through the link.
        PlantedCase{"StaleFolderHoldingALink",
                    [](const std::filesystem::path& folder, const std::filesystem::path& precious,
                       std::unique_ptr<FolderLink>& link) {
                        // The outer folder is a real one and looks like an ordinary stale folder.
                        // Its link leads straight to the folder that holds precious.txt, so a
                        // recursive deletion that followed it would take that file.
                        std::filesystem::create_directories(folder);
                        link = FolderLink::Make(folder / L"inner", precious / L"inner");
                        return link != nullptr;
                    }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(EngineStart, ConfigurationStartShowsOnlyTheSetupAndEndsWhenItCloses) {
    Projector projector(Request("Configure", {TextItem("a.txt", "sub", "a")}));
    Process process = projector.Start({L"/c"});
    const std::optional<WindowInfo> setup =
        WaitForWindow(process, {.className = L"TSetupFrm", .visibleOnly = true}, kEngineTimeout);
    ASSERT_TRUE(setup) << "no setup dialog";
    // Looked up once, without waiting: the setup dialog is already showing, and no visible main
    // window may stand beside it.
    EXPECT_FALSE(FindTopLevelWindow(process.Id(), {.className = kMainWindowClass, .visibleOnly = true}));
    PostMessageW(setup->handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 0u);
    // The session has an item that would be extracted, so no folder here means this start left
    // nothing behind.
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

TEST(EngineStart, ProgressAndSplashWindowsShowBeforeTheMainWindow) {
    PackRequest request = Request("Screens");
    request.items.push_back({"splash.bmp", "", "", Bitmap4x3()});
    request.settings.SetByName("ShowProgress", 1);
    request.settings.SetByName("ProgressText", "Unpacking");
    request.settings.SetByName("SplashImage", "show \"splash.bmp\" 5");
    // Keeps the splash up long enough for the test to find and measure it.
    request.settings.SetByName("SplashSeconds", 2);
    Projector projector(request);
    Process process = projector.Start();

    std::optional<WindowInfo> progress = WaitForWindow(
        process, {.className = L"TfrmProgress", .caption = L"Screens", .visibleOnly = true}, kEngineTimeout);
    // Nothing below uses the progress window, so its absence is only recorded. The splash must
    // exist, because its handle is used next.
    EXPECT_TRUE(progress) << "no progress window";
    std::optional<WindowInfo> splash =
        WaitForWindow(process, {.className = L"VOR_SPLASHWINDOW", .visibleOnly = true}, kEngineTimeout);
    ASSERT_TRUE(splash) << "no splash window";
    RECT bounds{};
    GetWindowRect(splash->handle, &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 4);
    EXPECT_EQ(bounds.bottom - bounds.top, 3);
    EXPECT_FALSE(FindTopLevelWindow(process.Id(), {.className = kMainWindowClass, .visibleOnly = true}))
        << "the main window shows only after the splash";

    std::optional<WindowInfo> window = WaitForMain(process, "Screens");
    ASSERT_TRUE(window);
    // These searches also count hidden windows: by the time the main window shows, both must have
    // been destroyed. For the progress window hiding is not enough, although that is all closing
    // it does during the pass.
    EXPECT_FALSE(FindTopLevelWindow(process.Id(), {.className = L"VOR_SPLASHWINDOW"}));
    EXPECT_FALSE(FindTopLevelWindow(process.Id(), {.className = L"TfrmProgress"}));
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
}

// Closing the progress window is the user's choice and no failure, so the engine ends with 0,
// without the codes 2 and 3 of a failed start, and still removes what it has extracted.
TEST(EngineStart, ClosingTheProgressWindowEndsTheStartAndCleansUp) {
    PackRequest request = Request("Closed progress", {TextItem("a.txt", "sub", "a")});
    request.settings.SetByName("ShowProgress", 1);
    Projector projector(request);
    Process process = projector.Start();
    std::optional<WindowInfo> progress = WaitForWindow(
        process, {.className = L"TfrmProgress", .caption = L"Closed progress", .visibleOnly = true},
        kEngineTimeout);
    ASSERT_TRUE(progress);
    PostMessageW(progress->handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

TEST(EngineStart, CreditsShowAfterTheWindowHidesAndThePlacementIsSaved) {
    PackRequest request = Request("Credits");
    request.items.push_back({"credits.bmp", "", "pictures", Bitmap4x3()});
    // The picture is named by its path in the runtime folder, tag first. The folder must therefore
    // outlast the main window and can go only after the credits.
    request.settings.SetByName("CreditsImage", "show pictures\\credits.bmp 1");
    request.settings.SetByName("CreditsSeconds", 2);
    Projector projector(request);
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Credits");
    ASSERT_TRUE(window);
    // Posted without waiting for the end, since the credits show between the closing of the main
    // window and the exit of the process.
    PostMessageW(window->handle, WM_CLOSE, 0, 0);

    std::optional<WindowInfo> credits =
        WaitForWindow(process, {.className = L"VOR_SPLASHWINDOW", .visibleOnly = true}, kEngineTimeout);
    ASSERT_TRUE(credits) << "no credits window";
    EXPECT_FALSE(IsWindowVisible(window->handle)) << "the main window hides first";
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());

    // The request does not set RememberPosition, yet the placement is saved. Only the names are
    // checked, because the values depend on where the window was placed.
    const std::vector<std::wstring> saved = RegistryValueNames(HKEY_CURRENT_USER, projector.PreferencesKey());
    for (const wchar_t* name :
         {L"FormMaximized", L"FormLeft", L"FormTop", L"FormWidth", L"FormHeight", L"FormEdge"})
        EXPECT_NE(std::find(saved.begin(), saved.end(), name), saved.end()) << win32::WideToUtf8(name);
}

TEST(EngineStart, RemembersWhereTheWindowWas) {
    PackRequest request = Request("Remember");
    request.settings.SetByName("RememberPosition", 1);
    Projector projector(request);
    // The first pair fixes the type of the list, and the others follow it. The values must be in
    // the registry before the start, which reads them to place the window.
    for (auto [name, value] :
         {std::pair{L"FormLeft", 40}, {L"FormTop", 50}, {L"FormWidth", 300}, {L"FormHeight", 220}})
        WriteRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), name, static_cast<DWORD>(value));
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Remember");
    ASSERT_TRUE(window);
    RECT bounds{};
    GetWindowRect(window->handle, &bounds);
    EXPECT_EQ(bounds.left, 40);
    EXPECT_EQ(bounds.top, 50);
    // GetWindowRect measures the whole window, so the stored width and height include its frame.
    EXPECT_EQ(bounds.right - bounds.left, 300);
    EXPECT_EQ(bounds.bottom - bounds.top, 220);

    // Without the asynchronous flag the call returns after the other process has moved the window,
    // so the close posted next finds the new bounds. All four values differ from the stored ones,
    // and a placement saved unchanged would be noticed.
    SetWindowPos(window->handle, nullptr, 60, 70, 310, 230, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"FormLeft"), 60u);
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"FormHeight"), 230u);
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"FormMaximized"), 0u);
}

// The application bar's part of the placement comes back as it was saved: the edge when the rules take
// it again (floating always; a screen edge only while its docking switch is on, else the bar keeps
// wanting to float) and the floating rectangle whenever the bounds were restored.
TEST(EngineStart, TheSavedEdgeAndFloatingRectangleComeBack) {
    // 5 is the floating edge and 0 the left one. Floating needs no switch and comes back as 5; the
    // left edge comes back as 0 with DockLeft on; with DockLeft off it is refused, and 5 is saved
    // in its place.
    const struct {
        DWORD storedEdge;
        int dockLeft;
        DWORD savedEdge;
    } cases[] = {{5, 0, 5}, {0, 1, 0}, {0, 0, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedEdge);
        PackRequest request = Request("Edge");
        request.settings.SetByName("RememberPosition", 1);
        request.settings.SetByName("DockLeft", c.dockLeft);
        Projector projector(request);
        const std::wstring key = projector.PreferencesKey();
        // The floating rectangle, 11, 12 to 311, 212, differs on purpose from the window's own
        // bounds, which start at 40, 50. If the engine saved the bounds of the window instead, the
        // checks below would fail.
        for (auto [name, value] : {std::pair{L"FormLeft", 40u},
                                   {L"FormTop", 50u},
                                   {L"FormWidth", 300u},
                                   {L"FormHeight", 220u},
                                   {L"FormEdge", c.storedEdge},
                                   {L"Float_FormLeft", 11u},
                                   {L"Float_FormTop", 12u},
                                   {L"Float_FormRight", 311u},
                                   {L"Float_FormBottom", 212u}})
            WriteRegistryDword(HKEY_CURRENT_USER, key, name, value);
        Process process = projector.Start();
        std::optional<WindowInfo> window = WaitForMain(process, "Edge");
        ASSERT_TRUE(window);
        EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
        EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"FormEdge"), c.savedEdge);
        // The same four values are expected in every case, also where the stored edge was refused.
        EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"Float_FormLeft"), 11u);
        EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"Float_FormTop"), 12u);
        EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"Float_FormRight"), 311u);
        EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"Float_FormBottom"), 212u);
    }
}

// Without a saved placement the window floats where it was placed: its bounds are the floating
// rectangle, and with no edge in use the wanted edge, floating, is saved.
TEST(EngineStart, WithoutASavedPlacementTheWindowItselfFloats) {
    PackRequest request = Request("Floats");
    Projector projector(request);
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Floats");
    ASSERT_TRUE(window);
    RECT bounds{};
    // Read while the window exists; after the exit there is nothing left to compare the saved
    // values with.
    GetWindowRect(window->handle, &bounds);
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
    const std::wstring key = projector.PreferencesKey();
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"FormEdge"), 5u);
    // The registry holds unsigned values, so the coordinate is cast the same way: a left edge of
    // -8 would be stored, and expected, as 4294967288.
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"Float_FormLeft"), static_cast<DWORD>(bounds.left));
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"Float_FormBottom"),
              static_cast<DWORD>(bounds.bottom));
}

} // namespace
} // namespace vt::e2e
