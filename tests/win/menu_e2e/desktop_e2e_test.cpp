// The tray icon, the desktop shortcut, the start-up entry, the audio file and the setup dialog of a
// packed projector, driven and read from outside.

#include "base/com_ptr.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/mci_recorder.h"
#include "tests/win/support/menu_reader.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/registry_access.h"
#include "tests/win/support/tray_probe.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

constexpr auto kActionTimeout = 20s;
constexpr UINT kTrayIconId = 100;
// The icon's callback message: wParam carries the icon id and lParam the mouse message. The tests
// post it themselves in place of the shell, so both numbers must match the engine's.
constexpr UINT kTrayMessage = WM_USER + 30;
const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The setup dialog's controls: boxes and labels in the dialog's order of boxes.
constexpr int kFirstBox = 101;
// A label has its box's offset: the tray, 6 in Box, has box 107 and label 207.
constexpr int kFirstLabel = 201;
// The order matters, since the values are added to the first control ids. The PrefDefaults indexes
// used below follow the same order: 4 audio, 5 desktop, 6 tray, 8 start-up.
enum Box { kMouse, kKeyboard, kRightClick, kSound, kAudio, kDesktop, kTray, kOnTop, kStartup };

// Lowers its own copy in place by Windows' case rules, so that paths can be compared without
// regard to case.
std::wstring Lower(std::wstring text) {
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The engine while it runs, with its main window whether it shows or not, once its movie is done.
struct Started {
    Process process;
    HWND window = nullptr;
};

// Returns only after the movie has reported done, so callers may check start-up effects at once.
// Gives nullopt when the window or the report does not come in time.
std::optional<Started> StartEngine(const Projector& projector, LaunchOptions options) {
    // Each start traces afresh, so that an earlier run's end is not taken for this one's.
    static int starts = 0;
    const auto trace = projector.Folder() / (L"start_trace_" + std::to_wstring(++starts) + L".txt");
    // The options were taken by value, so the caller's own environment list stays as it was.
    options.environment.emplace_back(L"STANDIN_FLASH_TRACE", trace.wstring());
    Started started{Process::Start(options)};
    // Visibility is not asked for, because a start in the tray has a main window that does not
    // show.
    const std::optional<WindowInfo> window =
        WaitForWindow(started.process, {.className = kMainWindowClass}, kEngineTimeout);
    if (!window) return std::nullopt;
    started.window = window->handle;
    // The whole line must match, including the tab before the empty argument.
    if (!WaitForLine(
            trace, [](const std::string& line) { return line == "fscommand\tdone\t"; }, kEngineTimeout))
        return std::nullopt;
    return started;
}

// Posts the close rather than sending it, so a busy engine cannot block the test, then yields the
// exit code; the tests expect 0.
std::optional<DWORD> Close(Started& engine) {
    PostMessageW(engine.window, WM_CLOSE, 0, 0);
    return engine.process.WaitOrKill(kEngineTimeout);
}

// The engine's environment and the waits for a menu must name the same file, so both take it from
// here.
std::wstring MenuTrace(const Projector& projector) {
    return (projector.Folder() / L"menus.txt").wstring();
}

// Goes through hidden, restored, minimized and restored again in one run. The steps build on each
// other: the menu offers Restore while the window is hidden and Minimize once it shows.
TEST(TrayE2E, StartsInTheTrayOffersItsMenuAndComesBackOnADoubleClick) {
    PackRequest request = FreeRequest("Tray", MovieRunning({}));
    request.settings.SetByName("PrefDefaults[6]", 1); // the tray icon
    request.settings.SetByName("StartInTray", 1);
    request.settings.SetByName("MenuItems.CloseCaption", "Close");
    request.settings.SetByName("MenuItems.RestoreCaption", "Restore");
    request.settings.SetByName("MenuItems.MinimizeCaption", "Minimize");
    Projector projector(request, UniqueExeName(L"vttray"));
    LaunchOptions options = projector.Options();
    options.environment.emplace_back(kMenuReaderTraceVariable, MenuTrace(projector));
    std::optional<Started> engine = StartEngine(projector, options);
    ASSERT_TRUE(engine);
    // The icon is awaited first, so that the hidden window is checked when the tray start has
    // taken effect.
    EXPECT_TRUE(WaitUntil([&] { return TrayIconShown(engine->window, kTrayIconId); }, kActionTimeout));
    EXPECT_FALSE(IsWindowVisible(engine->window)) << "a start in the tray shows no window";

    // Must exist before the first menu opens, or that menu would be missing from the trace.
    MenuReader reader(engine->window);
    // A right-button release opens the tray menu after the double-click time.
    PostMessageW(engine->window, kTrayMessage, kTrayIconId, WM_RBUTTONUP);
    // The number is the menu's place in the trace: 0 for the first one shown, 1 for the second
    // further down.
    const std::optional<ShownMenu> hidden = WaitForShownMenu(MenuTrace(projector), 0, kActionTimeout);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(MenuText(*hidden), "Restore|Close");
    HWND open = nullptr;
    // The trace and the menu's window are separate signs, so the window is polled for as well; the
    // lambda leaves its handle in open.
    ASSERT_TRUE(
        WaitUntil([&] { return (open = OpenMenuWindow(engine->process.Id())) != nullptr; }, kActionTimeout));
    // An open menu runs its own message loop, so it is closed before the next tray messages are
    // posted.
    DismissMenu(open);

    // A left double click restores the window; the release that ends it opens nothing.
    PostMessageW(engine->window, kTrayMessage, kTrayIconId, WM_LBUTTONDBLCLK);
    PostMessageW(engine->window, kTrayMessage, kTrayIconId, WM_LBUTTONUP);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(engine->window) != FALSE; }, kActionTimeout));

    PostMessageW(engine->window, kTrayMessage, kTrayIconId, WM_RBUTTONUP);
    const std::optional<ShownMenu> shown = WaitForShownMenu(MenuTrace(projector), 1, kActionTimeout);
    ASSERT_TRUE(shown);
    // The same right click now offers Minimize, because the double click made the window visible.
    EXPECT_EQ(MenuText(*shown), "Minimize|Close");
    ASSERT_TRUE(
        WaitUntil([&] { return (open = OpenMenuWindow(engine->process.Id())) != nullptr; }, kActionTimeout));
    DismissMenu(open);

    // Minimized, the window goes back into the tray; the icon brings it back again.
    PostMessageW(engine->window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(engine->window); }, kActionTimeout));
    // Hiding the window must leave the icon in place, as it is the way back.
    EXPECT_TRUE(TrayIconShown(engine->window, kTrayIconId));
    PostMessageW(engine->window, kTrayMessage, kTrayIconId, WM_LBUTTONDBLCLK);
    // A minimized window still counts as visible to IsWindowVisible, so IsIconic has to be ruled
    // out too.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(engine->window) && !IsIconic(engine->window); },
                          kActionTimeout));

    EXPECT_EQ(Close(*engine), 0u);
    EXPECT_FALSE(TrayIconShown(engine->window, kTrayIconId));
}

TEST(TrayE2E, TurningTheTrayOffInTheSetupDialogRemovesTheIcon) {
    PackRequest request = FreeRequest("Tray off", MovieRunning({}));
    request.settings.SetByName("PrefDefaults[6]", 1);
    Projector projector(request, UniqueExeName(L"vttrayoff"));
    std::optional<Started> engine = StartEngine(projector, projector.Options());
    ASSERT_TRUE(engine);
    // Without this wait, the later check that the icon is gone could pass before it had ever
    // appeared.
    ASSERT_TRUE(WaitUntil([&] { return TrayIconShown(engine->window, kTrayIconId); }, kActionTimeout));
    EXPECT_TRUE(IsWindowVisible(engine->window));

    PostMessageW(engine->window, WM_COMMAND, 143, 0); // the Setup item
    const std::optional<WindowInfo> setup =
        WaitForWindow(engine->process, {.className = L"TSetupFrm", .visibleOnly = true}, kActionTimeout);
    ASSERT_TRUE(setup);
    // The box must start checked, since the label click below toggles it and is meant to turn the
    // tray off.
    EXPECT_EQ(SendMessageW(GetDlgItem(setup->handle, kFirstBox + kTray), BM_GETCHECK, 0, 0), BST_CHECKED);
    // A button release on the label acts as a click on its box. It is posted before WM_CLOSE, so
    // the dialog has the change when it closes.
    PostMessageW(GetDlgItem(setup->handle, kFirstLabel + kTray), WM_LBUTTONUP, 0, 0);
    PostMessageW(setup->handle, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !TrayIconShown(engine->window, kTrayIconId); }, kActionTimeout));
    EXPECT_TRUE(IsWindowVisible(engine->window));
    // Expects a stored 0; a missing value would read as nullopt and fail.
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"SystemTray_Icon"), 0u);
    EXPECT_EQ(Close(*engine), 0u);
}

// Loads the .lnk through the shell link object and gives its target and description. COM must be
// initialized on the calling thread. A failure to create or load gives two empty strings, which
// then fail the caller's comparison.
std::pair<std::wstring, std::wstring> ReadShortcut(const std::filesystem::path& file) {
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.PutVoid())))
        return {};
    ComPtr<IPersistFile> persist = link.As<IPersistFile>(IID_IPersistFile);
    if (!persist || FAILED(persist->Load(file.c_str(), STGM_READ))) return {};
    // Zeroed, so that a getter that writes nothing leaves an empty string.
    wchar_t path[MAX_PATH] = {};
    wchar_t description[MAX_PATH] = {};
    link->GetPath(path, MAX_PATH, nullptr, 0);
    link->GetDescription(description, MAX_PATH);
    return {path, description};
}

TEST(DesktopE2E, TheShortcutIsNamedAfterTheExecutableAndPointsAtIt) {
    // ReadShortcut creates a COM object on this thread; CoUninitialize at the end balances the
    // call.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    PackRequest request = FreeRequest("Shortcut", MovieRunning({}));
    request.settings.SetByName("PrefDefaults[5]", 1); // the desktop icon
    // A name that ends in ".EXE" in capitals still gives the name before it.
    Projector projector(request, L"VtShortcut" + std::to_wstring(GetCurrentProcessId()) + L".EXE");
    wchar_t desktop[MAX_PATH] = {};
    // Asks for the desktop's real folder at its current location, which may have been moved from
    // the default.
    ASSERT_TRUE(
        SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop)));
    // Drops the last extension whatever its case: "VtShortcut12.EXE" gives "VtShortcut12", and so
    // the link "VtShortcut12.lnk".
    const std::wstring base = projector.Exe().stem().wstring();
    const std::filesystem::path shortcut = std::filesystem::path(desktop) / (base + L".lnk");

    std::optional<Started> engine = StartEngine(projector, projector.Options());
    ASSERT_TRUE(engine);
    // Checked without polling, because StartEngine has already waited for the movie's end.
    EXPECT_TRUE(std::filesystem::exists(shortcut)) << shortcut;
    const auto [target, description] = ReadShortcut(shortcut);
    EXPECT_EQ(Lower(target), Lower(projector.Exe().wstring()));
    // The description is compared exactly, so the name's capitals must survive; only the target is
    // compared without case.
    EXPECT_EQ(description, base);
    EXPECT_EQ(Close(*engine), 0u);

    // With the preference off, the next start takes the shortcut away.
    WriteRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"Desktop_Icon", 0);
    // The packed default is still 1 here, so this start also shows that the stored preference
    // outweighs it.
    engine = StartEngine(projector, projector.Options());
    ASSERT_TRUE(engine);
    EXPECT_FALSE(std::filesystem::exists(shortcut));
    EXPECT_EQ(Close(*engine), 0u);
    // The file is normally gone by now; the error code keeps a missing or locked file from
    // throwing.
    std::error_code ignored;
    std::filesystem::remove(shortcut, ignored);
    CoUninitialize();
}

// The executable gets a mixed-case name so that the lowering can be seen, both in the value's name
// and in the path it holds.
TEST(StartupE2E, TheRunValueHoldsTheQuotedLowerCasedPath) {
    PackRequest request = FreeRequest("Startup", MovieRunning({}));
    request.settings.SetByName("PrefDefaults[8]", 1); // run at Windows start-up
    Projector projector(request, L"VtStartup" + std::to_wstring(GetCurrentProcessId()) + L".Exe");
    const std::wstring name = Lower(projector.Exe().stem().wstring());

    std::optional<Started> engine = StartEngine(projector, projector.Options());
    ASSERT_TRUE(engine);
    // The quotes belong to the stored text; they keep a path with spaces in one piece when Windows
    // runs it.
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, kRunKey, name),
              std::optional<std::wstring>(L"\"" + Lower(projector.Exe().wstring()) + L"\""));
    EXPECT_EQ(Close(*engine), 0u);

    // As with the shortcut, a stored 0 must win over the packed default of 1 at the next start.
    WriteRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"WindowsStartup", 0);
    engine = StartEngine(projector, projector.Options());
    ASSERT_TRUE(engine);
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, kRunKey, name), std::nullopt);
    EXPECT_EQ(Close(*engine), 0u);
    // Clears up if the check above failed, so that the test program is not started at the next
    // logon.
    DeleteRegistryValue(HKEY_CURRENT_USER, kRunKey, name);
}

// One packed audio setup and the device commands it should lead to.
struct AudioCase {
    const char* name;
    bool muted;
    std::int32_t loop;
    std::int32_t option;
    std::vector<std::string> commands; // after the file is opened
};

// Found by GoogleTest through the argument's namespace; a failure then prints the case's name
// instead of its raw bytes.
void PrintTo(const AudioCase& c, std::ostream* out) {
    *out << c.name;
}

class AudioE2E : public ::testing::TestWithParam<AudioCase> {};

// Reads the commands the engine gives the media device from a trace, once while it plays and again
// after it has closed.
TEST_P(AudioE2E, TheAudioFilePlaysThroughTheMediaDevice) {
    // Done before the engine starts, and the trace variable is set in its environment, so that the
    // opening command is recorded too.
    InstallMciRecorder();
    PackRequest request = FreeRequest("Audio", MovieRunning({}));
    request.items.push_back({"music.vtaudio", "", "The Audio File", {'0'}});
    request.settings.SetByName("LoopAudioFile", GetParam().loop);
    request.settings.SetByName("AudioOption", GetParam().option);
    if (GetParam().muted) request.settings.SetByName("PrefDefaults[4]", 1);
    Projector projector(request, UniqueExeName(L"vtaudio"));
    const auto trace = projector.Folder() / L"mci.txt";
    LaunchOptions options = projector.Options();
    options.environment.emplace_back(kMciRecorderTraceVariable, trace.wstring());
    std::optional<Started> engine = StartEngine(projector, options);
    ASSERT_TRUE(engine);
    std::vector<std::string> lines;
    // The muted case expects no commands, so there is nothing to wait for; its trace is judged
    // after the close.
    if (!GetParam().commands.empty()) {
        EXPECT_TRUE(WaitUntil(
            [&] {
                // One line more than the commands, for the open that comes first: seven commands
                // need eight lines.
                lines = ReadLines(trace);
                return lines.size() >= GetParam().commands.size() + 1;
            },
            kActionTimeout));
    }
    EXPECT_EQ(Close(*engine), 0u);
    // Read again after the exit, so that a command given late or while closing is seen too.
    lines = ReadLines(trace);
    if (GetParam().muted) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].starts_with("open ") && lines[0].ends_with("\\music.vtaudio")) << lines[0];
    // Skips the open line and takes at most as many lines as expected. With one expected command
    // and three lines it compares only lines[1], so what closing adds does not count; with too few
    // lines the range stops at the end and the comparison fails.
    const std::vector<std::string> commands(
        lines.begin() + 1, lines.begin() + std::min(lines.size(), GetParam().commands.size() + 1));
    EXPECT_EQ(commands, GetParam().commands);
}

// With the loop on, an option of 3 gives three rounds of play and seek and then a close; with it
// off, the same 3 gives a single play.
INSTANTIATE_TEST_SUITE_P(
    Plays, AudioE2E,
    ::testing::Values(
        AudioCase{
            "ThreeTimesThenClosed", false, 1, 3, {"play", "seek", "play", "seek", "play", "seek", "close"}},
        AudioCase{"OnceWithoutLoop", false, 0, 3, {"play"}}, AudioCase{"NotWhileMuted", true, 1, 3, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// The configuration start with three boxes left to the user: sound, audio and tray.
PackRequest SetupRequest() {
    PackRequest request = FreeRequest("Setup", MovieRunning({}));
    // The six settings put to 0 here are the boxes the dialog test expects to be hidden.
    for (const char* force : {"MouseInteractionForce", "KeyboardInteractionForce", "RightClickMenuForce",
                              "DesktopIconForce", "AlwaysOnTopForce", "AllowWindowsStartup"})
        request.settings.SetByName(force, 0);
    request.settings.SetByName("SetupCaption", "Game setup");
    request.settings.SetByName("SetupWindow[1]", 0x00E0E0E0);
    request.settings.SetByName("SetupWindow[2]", 360);
    request.settings.SetByName("SetupWindow[3]", 240);
    // One label for each of the nine boxes in Box.
    for (int i = 0; i < 9; ++i) request.settings.SetByName("SetupLabels[" + std::to_string(i) + "]", "Box");
    return request;
}

// Gives a control's rectangle in the dialog's client coordinates, so that it can be compared with
// GetClientRect. The RECT is mapped as two points, its top left and bottom right corners.
RECT BoundsIn(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST(SetupE2E, ThreeBoxesLaidOutAndClosingWithoutAChangeWritesNothing) {
    Projector projector(SetupRequest(), UniqueExeName(L"vtsetup"));
    // Started directly and not through StartEngine, which would wait for a main window and a
    // finished movie.
    Process process = projector.Start({L"/C"});
    const std::optional<WindowInfo> setup =
        WaitForWindow(process, {.className = L"TSetupFrm", .visibleOnly = true}, kEngineTimeout);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->caption, L"Game setup");
    for (Box hidden : {kMouse, kKeyboard, kRightClick, kDesktop, kOnTop, kStartup})
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(setup->handle, kFirstBox + hidden))) << hidden;
    // The visible boxes fill two columns row by row: sound on the left, audio beside it, tray on
    // the left of the next row.
    const RECT sound = BoundsIn(setup->handle, kFirstBox + kSound);
    const RECT audio = BoundsIn(setup->handle, kFirstBox + kAudio);
    const RECT tray = BoundsIn(setup->handle, kFirstBox + kTray);
    RECT client{};
    GetClientRect(setup->handle, &client);
    EXPECT_EQ(sound.left, 10);
    EXPECT_EQ(audio.top, sound.top);
    // The 1 allows for rounding: a client width of 341 halves to 170, and 169 still passes.
    EXPECT_GE(audio.left, client.right / 2 - 1);
    EXPECT_EQ(tray.left, 10);
    EXPECT_GT(tray.top, sound.bottom);
    EXPECT_GE(client.right, 338);

    PostMessageW(setup->handle, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 0u);
    // None of the nine values may exist; even a stored 0 would fail, as it would mean the dialog
    // had written.
    for (const wchar_t* name :
         {L"MouseInteraction", L"KeyboardInteraction", L"DisplayRight", L"Mute", L"AudioMute",
          L"Desktop_Icon", L"SystemTray_Icon", L"AlwaysOnTop", L"WindowsStartup"})
        EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), name), std::nullopt)
            << name;
}

TEST(SetupE2E, ClosingWithAChangeWritesTheBoxes) {
    Projector projector(SetupRequest(), UniqueExeName(L"vtsetupchange"));
    Process process = projector.Start({L"/C"});
    const std::optional<WindowInfo> setup =
        WaitForWindow(process, {.className = L"TSetupFrm", .visibleOnly = true}, kEngineTimeout);
    ASSERT_TRUE(setup);
    // Clicking the sound box's label checks it.
    PostMessageW(GetDlgItem(setup->handle, kFirstLabel + kSound), WM_LBUTTONUP, 0, 0);
    // Posted after the label's click and so handled after it; the dialog closes with the box
    // already changed.
    PostMessageW(setup->handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 0u);
    // One change writes all nine values, those of the hidden boxes included. Mute takes the sound
    // box's state as it is, so the checked box gives 1.
    const std::pair<const wchar_t*, DWORD> expected[] = {
        {L"MouseInteraction", 0}, {L"KeyboardInteraction", 0}, {L"DisplayRight", 0},    {L"Mute", 1},
        {L"AudioMute", 0},        {L"Desktop_Icon", 0},        {L"SystemTray_Icon", 0}, {L"AlwaysOnTop", 0},
        {L"WindowsStartup", 0}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), name),
                  std::optional<DWORD>(value))
            << name;
}

} // namespace
} // namespace vt::e2e
