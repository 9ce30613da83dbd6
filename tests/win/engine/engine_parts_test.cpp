/*
 * Exercises single Windows pieces of the engine inside the test process, with no projector packed:
 * the main window's style bits, the progress window's layout, the runtime folder's mutex and
 * deletion rules, the signal window and the splash picture. The tests make real windows, mutexes
 * and files, then read them back through Win32 or the file system instead of trusting the objects'
 * own word alone. They share no state; those that touch the disk get an empty folder from
 * FreshFolder and delete it as their last step.
 */
#include "config/engine_settings.h"
#include "engine/progress_window.h"
#include "engine/runtime_folder_win.h"
#include "engine/splash_window.h"
#include "engine/wendrix_id_window.h"
#include "main/main_window_style.h"
#include "tests/win/support/folder_link.h"
#include "ui/message_loop.h"
#include "win32/text.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>
#include <windows.h>

namespace vt {
namespace {

// The process id in the name keeps test processes that run at the same time apart, and whatever an
// earlier process with the same id left there is deleted first. For process 1234, L"vt_splash"
// gives vt_splash1234 below the temp folder.
std::filesystem::path FreshFolder(const wchar_t* name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         (std::wstring(name) + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(MainWindowStyle, FollowsTheFrameAndCaptionSettings) {
    struct Case {
        int noWindowFrame, noCaptionBar, sizeable, minimize, maximize, dockTop;
        bool layered;
        int opaque;
        DWORD style, exStyle;
    };
    // Removing the frame outranks the other switches: the fourth row asks for a sizeable border
    // and both boxes and still gets a bare WS_POPUP. Removing only the caption drops the two boxes
    // as well, as the third row shows. In the fifth row the layered flag brings WS_EX_LAYERED and
    // DockTop brings WS_EX_TOOLWINDOW.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, false, 0, WS_DLGFRAME | WS_CAPTION | WS_SYSMENU, 0},
        {0, 0, 1, 1, 1, 0, false, 0,
         WS_THICKFRAME | WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU, 0},
        // No caption bar: a pop-up that keeps its frame.
        {0, 1, 0, 1, 1, 0, false, 0, WS_POPUP | WS_DLGFRAME | WS_SYSMENU, 0},
        {1, 0, 1, 1, 1, 0, false, 0, WS_POPUP, 0},
        {1, 1, 0, 0, 0, 1, true, 0, WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW},
        // An opaque player never makes the window layered.
        {1, 1, 0, 0, 0, 0, true, 1, WS_POPUP, 0},
    };
    for (const Case& c : cases) {
        // New settings for each row, so that nothing set for one row carries over to the next.
        EngineSettings settings;
        settings.SetByName("NoWindowFrame", c.noWindowFrame);
        settings.SetByName("NoCaptionBar", c.noCaptionBar);
        settings.SetByName("SizeableBorder", c.sizeable);
        settings.SetByName("MinimizeBox", c.minimize);
        settings.SetByName("MaximizeBox", c.maximize);
        settings.SetByName("DockTop", c.dockTop);
        settings.SetByName("OpaquePlayer", c.opaque);
        const MainWindowStyle style = MainWindowStyleFor(settings, c.layered);
        // The three flags are printed run together, so the second row reports 001. The last two
        // rows both give 110 here; the message of the extended style ends with dockTop and tells
        // them apart, 111 against 110.
        EXPECT_EQ(style.style, c.style) << c.noWindowFrame << c.noCaptionBar << c.sizeable;
        EXPECT_EQ(style.exStyle, c.exStyle) << c.noWindowFrame << c.noCaptionBar << c.dockTop;
    }
}

TEST(ProgressWindow, MessageWidthAndPerItemPanel) {
    const RECT monitor{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    TfrmProgress progress(L"Title", L"Short", {0, 0}, monitor);
    // A short message keeps the design width: the bar is wider than the text.
    const int designWidth = progress.MessageWidth();
    // The client area is 424 wide with a margin of 8 on each side, which leaves 408 for the
    // message and the bar.
    EXPECT_EQ(designWidth, 424 - 2 * 8);
    RECT client{};
    GetClientRect(progress.Handle(), &client);
    EXPECT_EQ(client.right, 424);
    EXPECT_EQ(progress.PanelWidth(), designWidth);

    progress.ShowFilePercent(50);
    // Half of 408 is 204; the added 1 would round an odd width up.
    EXPECT_EQ(progress.PanelWidth(), (designWidth + 1) / 2);
    progress.ShowFilePercent(0);
    EXPECT_EQ(progress.PanelWidth(), 0);

    // A message wider than the bar widens the window, the bar and the panel with it.
    progress.SetMessage(std::wstring(200, L'W'));
    // The panel stood at 0 after the last percentage. Setting a message must also put it back to
    // the full width of the bar, or the check of PanelWidth below fails.
    const int wide = progress.MessageWidth();
    EXPECT_GT(wide, designWidth);
    GetClientRect(progress.Handle(), &client);
    EXPECT_EQ(client.right, wide + 2 * 8);
    EXPECT_EQ(progress.PanelWidth(), wide);

    progress.FormShow();
    EXPECT_TRUE(IsWindowVisible(progress.Handle()));
    // SendMessageW returns only after the window has handled the close, so the state can be read
    // at once without a message loop.
    SendMessageW(progress.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(progress.Closed());
    EXPECT_FALSE(IsWindowVisible(progress.Handle()));
    EXPECT_TRUE(IsWindow(progress.Handle())) << "closing only hides the window during the pass";
}

// Two system objects stand for two running copies. The name counts as taken while a handle to the
// mutex is open, no matter which object or variable holds that handle.
TEST(RuntimeFolderSystem, MutexMarksTheFolderForOtherCopies) {
    Win32RuntimeFolderSystem one;
    Win32RuntimeFolderSystem other;
    const std::string name = "vt-test-mutex/" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(one.ClaimMutex(name));
    EXPECT_FALSE(other.ClaimMutex(name));
    // TakeMutex moves the handle out of the object, so a second call for the same name has nothing
    // left to give.
    win32::UniqueHandle taken = one.TakeMutex(name);
    EXPECT_TRUE(taken);
    EXPECT_FALSE(one.TakeMutex(name));
    EXPECT_FALSE(other.ClaimMutex(name)) << "the handle taken over still marks it";
    taken.Reset();
    EXPECT_TRUE(other.ClaimMutex(name));
}

TEST(RuntimeFolderSystem, FilesInUseKeepTheFolder) {
    const std::filesystem::path folder = FreshFolder(L"vt_rtsys");
    Win32RuntimeFolderSystem system;
    const std::string path = win32::WideToAnsi(folder.wstring());
    // FreshFolder has already made this folder, hence AlreadyExists. CreateFolder makes one level
    // only: the next path fails because its parent is missing, while CreateFolderWithParents makes
    // both a and b.
    EXPECT_EQ(system.CreateFolder(path), RuntimeFolderSystem::CreateResult::AlreadyExists);
    EXPECT_EQ(system.CreateFolder(path + "\\no\\such"), RuntimeFolderSystem::CreateResult::Failed);
    ASSERT_TRUE(CreateFolderWithParents(path + "\\a\\b\\"));
    std::ofstream(folder / L"a" / L"b" / L"f.txt") << "x";
    {
        // The handle shares reading only, so nobody else can open the file for writing or deletion
        // while it is open. The inner block closes it before the second check, which must then
        // find the same tree free.
        win32::UniqueHandle open(CreateFileW((folder / L"a" / L"b" / L"f.txt").c_str(), GENERIC_READ,
                                             FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(open);
        EXPECT_FALSE(system.AllFilesFree(path));
    }
    EXPECT_TRUE(system.AllFilesFree(path));
    EXPECT_TRUE(system.DeleteFolder(path));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// What stands in a runtime folder's place, or inside a stale one, and leads elsewhere is never taken for
// a folder the engine may delete.
TEST(RuntimeFolderSystem, LinksAndFilesAreNoPlainFolder) {
    const std::filesystem::path folder = FreshFolder(L"vt_rtlink");
    const std::filesystem::path elsewhere = folder / L"elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere / L"keep.txt") << "keep";
    std::filesystem::create_directories(folder / L"plain");
    std::ofstream(folder / L"file") << "x";
    const std::filesystem::path stale = folder / L"stale";
    std::filesystem::create_directories(stale);
    auto link = e2e::FolderLink::Make(folder / L"link", elsewhere);
    auto inner = e2e::FolderLink::Make(stale / L"inner", elsewhere);
    // Without both links the checks below would have nothing to refuse, so the test is skipped,
    // not failed.
    if (!link || !inner) GTEST_SKIP() << "no links on this system";

    Win32RuntimeFolderSystem system;
    const auto ansi = [](const std::filesystem::path& path) { return win32::WideToAnsi(path.wstring()); };
    EXPECT_TRUE(system.IsPlainFolder(ansi(folder / L"plain")));
    EXPECT_FALSE(system.IsPlainFolder(ansi(folder / L"file")));
    EXPECT_FALSE(system.IsPlainFolder(ansi(folder / L"link")));
    EXPECT_FALSE(system.IsPlainFolder(ansi(folder / L"missing")));
    // stale holds no file of its own, so only the link can account for the refusal.
    EXPECT_FALSE(system.AllFilesFree(ansi(stale))) << "a link inside would be walked through";
    EXPECT_TRUE(std::filesystem::exists(elsewhere / L"keep.txt"));
    link.reset();
    inner.reset();
    std::filesystem::remove_all(folder);
}

TEST(SignalWindow, WmUserRestoresTheMainWindow) {
    ui::WindowClass mainClass(L"VtTestMain");
    ui::Form main;
    main.Create(mainClass, L"main", WS_OVERLAPPEDWINDOW, 0, {10, 10, 200, 150});
    main.Show(SW_SHOWMINIMIZED);
    ASSERT_TRUE(IsIconic(main.Handle()));

    const std::wstring instance = L"vt-signal-" + std::to_wstring(GetCurrentProcessId());
    // No signal window exists yet for this name, so there is no running copy to reach and the call
    // says so.
    EXPECT_FALSE(SignalRunningCopy(instance));
    TfrmWendrixID signal(main.Handle());
    signal.CreateSignalWindow(instance);
    EXPECT_FALSE(IsWindowVisible(signal.Handle()));
    EXPECT_TRUE(SignalRunningCopy(instance));
    // The windows belong to this thread, so a posted message reaches them only once the thread
    // pumps its queue.
    ui::ProcessPendingMessages();
    EXPECT_FALSE(IsIconic(main.Handle()));
}

TEST(SplashScreen, ShowsThePictureInASplashWindowOfItsSize) {
    const std::filesystem::path folder = FreshFolder(L"vt_splash");
    // A 24-bit 3 x 2 bitmap file.
    const int width = 3, height = 2, stride = 12;
    // The two headers take 54 bytes. A row of 3 pixels needs 9 bytes and is padded to a multiple
    // of 4, so the stride is 12 and the file 54 + 24 = 78 bytes long.
    std::vector<std::uint8_t> file(54 + stride * height, 0);
    // Writes the lowest byte first, as the bitmap headers need it: 54 becomes the bytes 54, 0, 0,
    // 0.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    file[26] = 1;
    file[28] = 24;
    std::ofstream(folder / L"s.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    RECT seen{};
    std::wstring className;
    // The callback copies the bounds and the class name while it has the window, so the checks
    // after the call need no handle.
    PictureScreen screen{folder / L"s.bmp", 1, [&](HWND window) {
                             GetWindowRect(window, &seen);
                             wchar_t name[64]{};
                             GetClassNameW(window, name, 64);
                             className = name;
                         }};
    EXPECT_TRUE(ShowPictureScreen(screen));
    EXPECT_EQ(className, L"VOR_SPLASHWINDOW");
    // GetWindowRect includes any border or caption, so an exact match means the window has
    // neither.
    EXPECT_EQ(seen.right - seen.left, width);
    EXPECT_EQ(seen.bottom - seen.top, height);

    bool ran = false;
    // A picture that cannot be loaded is reported by the result alone, and the callback must not
    // run because there is no window to give it.
    EXPECT_FALSE(ShowPictureScreen({folder / L"missing.bmp", 1, [&](HWND) { ran = true; }}));
    EXPECT_FALSE(ran);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vt
