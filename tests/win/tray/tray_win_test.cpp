/*
 * Runs the tray code against the real shell, registry and window system, with a recorder behind
 * the media tests. TrayWinTest sets up COM around each test, and MciPlayerTest adds a trace file
 * and a window that receives the device's notices. A media test drives the player, pumps messages
 * until a notice has arrived and asks the player what it means; the looping test also compares the
 * trace with the expected commands. Test files live in temporary folders, and the start-up entry
 * carries the process id in its name.
 */
#include "base/com_ptr.h"
#include "tests/win/support/mci_recorder.h"
#include "tests/win/support/registry_access.h"
#include "tests/win/support/temp_folder.h"
#include "tests/win/support/tray_probe.h"
#include "ui/message_loop.h"
#include "ui/window.h"
#include "win32/text.h"
#include "window/tray/application_icon_win.h"
#include "window/tray/desktop_shortcut_win.h"
#include "window/tray/executable_names.h"
#include "window/tray/mci_media_player_win.h"
#include "window/tray/run_at_startup_win.h"
#include "window/tray/taskbar_button_win.h"
#include "window/tray/tray_icon_win.h"
#include "window/tray/tray_window_win.h"
#include "window/tray/wave_out_volume_win.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <objbase.h>
#include <shellapi.h>
#include <shobjidl.h>
#include <sstream>
#include <windows.h>

namespace vt {
namespace {

using namespace std::chrono_literals;

// A window that notes the media device's notices.
class NoticeWindow : public ui::Window {
public:
    // Members are initialised before this body runs, so windowClass_ is ready although it is
    // declared last.
    NoticeWindow() { Create(windowClass_, L"notices", WS_OVERLAPPED); }
    // Destroyed here and not left to the base class: messages sent during destruction still reach
    // this class's HandleMessage, while notices and windowClass_ exist.
    ~NoticeWindow() override { Destroy(); }
    std::vector<std::pair<WPARAM, LPARAM>> notices;

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message != MM_MCINOTIFY) return false;
        // Kept as MCI sends them: the outcome code in wParam, the device's id in lParam.
        notices.emplace_back(wParam, lParam);
        result = 0;
        return true;
    }

private:
    ui::WindowClass windowClass_{L"VtTrayTestNotices"};
};

// Pumps this thread's messages until condition holds or the time is up.
template <class Condition> bool PumpUntil(Condition condition, std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so one that already holds succeeds without
    // pumping. Sleeping instead of pumping would not do, because a posted notice reaches the
    // window only through this thread's message loop.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        ui::PumpMessagesFor(10ms);
    }
    return true;
}

class TrayWinTest : public ::testing::Test {
protected:
    // S_FALSE, for a thread that has COM already, passes SUCCEEDED too and needs its own
    // CoUninitialize just like S_OK.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};

// Follows one icon from before Add to after Remove, comparing Added() with what the shell itself
// reports. icon is declared after window and so is destroyed first, while the window's handle is
// still valid.
TEST_F(TrayWinTest, TheIconIsAddedOnceAndRemovedWithItsFlag) {
    NoticeWindow window;
    TrayIcon icon;
    EXPECT_FALSE(icon.Added());
    EXPECT_FALSE(icon.Modify(TrayIconRecordFor(u"Game")));
    ASSERT_TRUE(icon.Add(window.Handle(), ApplicationIcon(), TrayIconRecordFor(u"Game")));
    EXPECT_TRUE(icon.Added());
    EXPECT_TRUE(e2e::TrayIconShown(window.Handle(), TrayIconRecord::kIconId));
    // Adding again replaces the icon rather than failing on the one that is there.
    EXPECT_TRUE(icon.Add(window.Handle(), ApplicationIcon(), TrayIconRecordFor(u"Game 2")));

    TrayIconRecord balloon = TrayIconRecordFor(u"Game");
    // Only the shell's acceptance of the changed record is checked, not what the balloon shows.
    ApplyBalloon(balloon, MakeBalloonRecord(u"Saved,Game,info,true"));
    EXPECT_TRUE(icon.Modify(balloon));

    icon.Remove();
    EXPECT_FALSE(icon.Added());
    EXPECT_FALSE(e2e::TrayIconShown(window.Handle(), TrayIconRecord::kIconId));
    icon.Remove(); // nothing to remove
}

// Reads a link file back through the shell's own link object, so the check does not lean on the
// code that wrote it. A file that cannot be loaded gives "(unreadable)", which matches no expected
// target, and leaves *description untouched.
std::wstring LinkPath(const std::wstring& file, std::wstring* description) {
    ComPtr<IShellLinkW> link;
    EXPECT_TRUE(SUCCEEDED(
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())));
    ComPtr<IPersistFile> persist = link.As<IPersistFile>(IID_IPersistFile);
    if (!persist || FAILED(persist->Load(file.c_str(), STGM_READ))) return L"(unreadable)";
    wchar_t path[MAX_PATH] = {};
    link->GetPath(path, MAX_PATH, nullptr, 0);
    wchar_t text[MAX_PATH] = {};
    link->GetDescription(text, MAX_PATH);
    *description = text;
    return path;
}

TEST_F(TrayWinTest, TheShortcutPointsAtTheExecutableAndIsMadeOnlyOnce) {
    e2e::TempFolder folder(L"vt_tray_shortcut");
    // The upper-case extension is deliberate input: it has to be dropped from the link's name,
    // giving Game.lnk, yet stay as spelled in the link's target.
    const std::wstring target = (folder.Path() / L"Game.EXE").wstring();
    { std::ofstream(std::filesystem::path(target)) << "x"; }
    const std::u16string base = ExecutableBaseName(win32::AsUtf16(target));
    const std::wstring desktop = folder.Path().wstring();
    const std::u16string path16 = DesktopShortcutPath(win32::AsUtf16(desktop), base);
    const std::wstring link = win32::ToWide(path16);
    EXPECT_EQ(std::filesystem::path(link).filename(), L"Game.lnk");

    ASSERT_TRUE(CreateDesktopShortcut(link, target, L"Game"));
    std::wstring description;
    EXPECT_EQ(LinkPath(link, &description), target);
    EXPECT_EQ(description, L"Game");

    // A file of that name is left as it is.
    const std::wstring other = (folder.Path() / L"Other.exe").wstring();
    // Reports success although nothing is written; the link still holds the first call's target
    // and description.
    EXPECT_TRUE(CreateDesktopShortcut(link, other, L"Other"));
    EXPECT_EQ(LinkPath(link, &description), target);

    DeleteDesktopShortcut(link);
    EXPECT_FALSE(std::filesystem::exists(link));
    // The link is already gone. There is no result to check, so the test is that the call returns
    // normally.
    DeleteDesktopShortcut(link);

    // The user's real desktop is only looked up; the links above went into the temporary folder.
    const auto userDesktop = DesktopFolder();
    ASSERT_TRUE(userDesktop);
    EXPECT_TRUE(std::filesystem::is_directory(*userDesktop));
}

TEST_F(TrayWinTest, TheStartUpEntryHoldsTheQuotedLowerCasedPath) {
    // The Run key is shared by everything the user runs, so the process id keeps parallel test
    // runs off each other's entry.
    const std::wstring name = L"VtTrayTest" + std::to_wstring(GetCurrentProcessId());
    const std::wstring path = L"C:\\Program Files\\My Games\\" + name + L".EXE";
    const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    // The entry is named after the file without its extension, in lower case. For process 812 that
    // is vttraytest812, and its data is the whole path in lower case within quotes. The quotes
    // matter because of the spaces in the path, at which an unquoted command line could be split.
    std::wstring lowerName = name;
    CharLowerBuffW(lowerName.data(), static_cast<DWORD>(lowerName.size()));

    ASSERT_TRUE(SetRunAtStartup(true, path));
    EXPECT_EQ(e2e::ReadRegistryString(HKEY_CURRENT_USER, key, lowerName),
              std::optional<std::wstring>(L"\"c:\\program files\\my games\\" + lowerName + L".exe\""));
    ASSERT_TRUE(SetRunAtStartup(false, path));
    EXPECT_EQ(e2e::ReadRegistryString(HKEY_CURRENT_USER, key, lowerName), std::nullopt);
    // Deleting what is not there is no failure.
    EXPECT_TRUE(SetRunAtStartup(false, path));
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MciPlayerTest : public TrayWinTest {
protected:
    void SetUp() override {
        TrayWinTest::SetUp();
        e2e::InstallMciRecorder();
        trace = folder.Path() / L"mci.txt";
        // The variable belongs to the whole process, so TearDown takes it away again before the
        // next test.
        SetEnvironmentVariableW(e2e::kMciRecorderTraceVariable, trace.wstring().c_str());
    }
    void TearDown() override {
        SetEnvironmentVariableW(e2e::kMciRecorderTraceVariable, nullptr);
        TrayWinTest::TearDown();
    }
    // The content steers the recorded play: the tests use an empty file for a play that ends by
    // itself and "60000" for one still running when it is stopped. The stream sits in a block of
    // its own so that the file is written and closed before a player opens it.
    std::u16string AudioFile(const std::wstring& name, const std::string& content) {
        const std::wstring path = (folder.Path() / (name + e2e::kRecordedAudioExtension)).wstring();
        { std::ofstream(std::filesystem::path(path), std::ios::binary) << content; }
        return win32::ToUtf16(path);
    }

    e2e::TempFolder folder{L"vt_tray_mci"};
    std::filesystem::path trace;
    NoticeWindow window;
};

// The count of 3 is the number of plays in all, not of repeats. Each LoopStep rewinds first, which
// is why the trace has a seek after the third play too, followed by the close.
TEST_F(MciPlayerTest, AFileIsPlayedThreeTimesThenTheDeviceCloses) {
    MciMediaPlayer player(window.Handle());
    AudioPlayback playback(player);
    const std::u16string file = AudioFile(L"music", "");
    playback.Start(file, true, 3);
    ASSERT_EQ(player.FileName(), file);
    // Each play that runs to its end brings the loop step, as the main window does it.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(PumpUntil([&] { return !window.notices.empty(); })) << round;
        const auto [wParam, lParam] = window.notices.front();
        // Taken off the list so that the next round waits for a new notice instead of finding this
        // one again.
        window.notices.erase(window.notices.begin());
        ASSERT_TRUE(player.IsFinishedPlay(wParam, lParam)) << round;
        playback.LoopStep();
    }
    EXPECT_EQ(player.CurrentMode(), MediaPlayer::Mode::Closed);
    EXPECT_EQ(player.FileName(), u"");
    const std::string expected =
        "open " + win32::WideToUtf8(win32::AsWide(file)) + "\nplay\nseek\nplay\nseek\nplay\nseek\nclose\n";
    EXPECT_EQ(ReadAll(trace), expected);
}

// Stopping brings a notice as well, with MCI_NOTIFY_ABORTED as its code. IsFinishedPlay has to
// tell it from a play that ran to its end, or a stop would set off the next loop step.
TEST_F(MciPlayerTest, AStoppedPlayIsNoFinishedPlay) {
    MciMediaPlayer player(window.Handle());
    ASSERT_TRUE(player.Open(AudioFile(L"long", "60000")));
    ASSERT_TRUE(player.Play());
    EXPECT_EQ(player.CurrentMode(), MediaPlayer::Mode::Playing);
    ASSERT_TRUE(player.Stop());
    EXPECT_EQ(player.CurrentMode(), MediaPlayer::Mode::Stopped);
    ASSERT_TRUE(PumpUntil([&] { return !window.notices.empty(); }));
    EXPECT_FALSE(player.IsFinishedPlay(window.notices[0].first, window.notices[0].second));
    EXPECT_EQ(window.notices[0].first, static_cast<WPARAM>(MCI_NOTIFY_ABORTED));
    player.Close();
    // After Close the player can still be called; Play just reports failure and the mode stays
    // Closed.
    EXPECT_FALSE(player.Play());
    EXPECT_EQ(player.CurrentMode(), MediaPlayer::Mode::Closed);
}

// After a failed Open the player must hold no file name, and Stop and Rewind must return false
// with no device to act on.
TEST_F(MciPlayerTest, AFileNoDeviceOpensIsLeftAlone) {
    MciMediaPlayer player(window.Handle());
    const std::wstring path = (folder.Path() / L"unknown.vtnothing").wstring();
    { std::ofstream(std::filesystem::path(path)) << "x"; }
    EXPECT_FALSE(player.Open(win32::AsUtf16(path)));
    EXPECT_EQ(player.FileName(), u"");
    EXPECT_FALSE(player.Stop());
    EXPECT_FALSE(player.Rewind());
}

TEST_F(TrayWinTest, WithoutASoundDeviceTheRememberedVolumeIsZero) {
    // With a device the volume is whatever the machine is set to, so there is no fixed value to
    // expect.
    if (waveOutGetNumDevs() != 0) GTEST_SKIP() << "this machine has a wave-out device";
    EXPECT_EQ(CurrentWaveOutVolume(), 0u);
}

TEST_F(TrayWinTest, TheTaskbarButtonCanBeTakenAwayAndGivenBack) {
    NoticeWindow window;
    ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
    EXPECT_TRUE(ShowTaskbarButton(window.Handle(), false));
    EXPECT_TRUE(ShowTaskbarButton(window.Handle(), true));
}

TEST_F(TrayWinTest, TheWindowGoesIntoTheTrayAndComesBackWhereItWas) {
    NoticeWindow window;
    // SWP_NOZORDER makes the null second argument count for nothing. The position and size set
    // here are the ones expected after the restore, with the size taken as right - left and bottom
    // - top.
    SetWindowPos(window.Handle(), nullptr, 40, 50, 220, 160, SWP_NOZORDER);
    ShowWindow(window.Handle(), SW_SHOW);
    HideToTray(window.Handle());
    EXPECT_FALSE(IsWindowVisible(window.Handle()));

    RestoreFromTray(window.Handle(), false);
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
    RECT r{};
    GetWindowRect(window.Handle(), &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 220);
    EXPECT_EQ(r.bottom - r.top, 160);

    // A minimised window is restored too.
    ShowWindow(window.Handle(), SW_MINIMIZE);
    RestoreFromTray(window.Handle(), true);
    // A minimised window counts as visible for IsWindowVisible, so it is this check that proves
    // the restore.
    EXPECT_FALSE(IsIconic(window.Handle()));
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
}

} // namespace
} // namespace vt
