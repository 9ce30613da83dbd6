// The right-click menu, the tray, the desktop shortcut, the start-up entry, the audio file and the
// setup dialog of a packed projector, driven and read from outside.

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

#include <algorithm>
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

// A menu shows, or an action takes effect, well within this once the engine runs.
constexpr auto kMenuTimeout = 20s;
// A choice the menu took shows its effect within this; after it the menu is opened again.
constexpr auto kChoiceTimeout = 5s;
constexpr int kAttempts = 4;

constexpr UINT kTrayIconId = 100;
constexpr UINT kTrayMessage = WM_USER + 30;
const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Settings with the sample session's captions, every built-in item switched on, and the mouse kept
// from the movie, so that a right click in the window reaches the engine's own menu.
PackRequest MenuRequest(const std::string& title, swf::ActionWriter actions = {}) {
    PackRequest request = FreeRequest(title, MovieRunning(std::move(actions)));
    const std::pair<const char*, const char*> captions[] = {
        {"MenuItems.CloseCaption", "Close"},
        {"MenuItems.SetupCaption", "Setup"},
        {"MenuItems.MinimizeCaption", "Minimize"},
        {"MenuItems.RestoreCaption", "Restore"},
        {"MenuItems.MaximizeCaption", "Maximize"},
        {"MenuItems.AlwaysOnTopCaption", "Always on Top"},
        {"MenuItems.SoundCaption", "Sound"},
        {"MenuItems.AudioCaption", "Audio"},
        {"MenuItems.StartupCaption", "Run on Windows startup"}};
    for (const auto& [name, caption] : captions) request.settings.SetByName(name, caption);
    return request;
}

void SwitchOn(PackRequest& request, std::initializer_list<const char*> names) {
    for (const char* name : names) request.settings.SetByName(name, 1);
}

void SwitchAllOn(PackRequest& request) {
    SwitchOn(request, {"MenuSwitches[0]", "MenuSwitches[1]", "MenuSwitches[2]", "MenuSwitches[3]",
                       "MenuItems.AlwaysOnTopSwitch", "MenuItems.SoundSwitch", "MenuItems.AudioSwitch",
                       "MenuItems.StartupSwitch"});
}

// The engine's menus while it runs: the reader on its window's thread and the trace it writes.
class EngineMenus {
public:
    EngineMenus(const RunningEngine& engine, const std::filesystem::path& trace)
        : engine_(engine), trace_(trace), reader_(engine.window) {}

    // A right click in the window, as the user gives it; the menu that shows, and its window.
    std::optional<ShownMenu> RightClick() {
        PostMessageW(engine_.window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
        PostMessageW(engine_.window, WM_RBUTTONUP, 0, MAKELPARAM(30, 30));
        return Next();
    }
    // The menu asked for as the system does after a right click, placed where the mouse pointer is not:
    // a menu that opens under the pointer takes the item there as its selection, whatever the keys
    // say.
    std::optional<ShownMenu> OpenAwayFromPointer() {
        POINT pointer{};
        GetCursorPos(&pointer);
        const int half = GetSystemMetrics(SM_CXSCREEN) / 2;
        const POINT at{pointer.x < half ? half : 5, 5};
        PostMessageW(engine_.window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(engine_.window),
                     MAKELPARAM(at.x, at.y));
        return Next();
    }
    // The next menu the engine shows.
    std::optional<ShownMenu> Next() {
        std::optional<ShownMenu> menu = WaitForShownMenu(trace_, shown_, kMenuTimeout);
        if (menu) ++shown_;
        return menu;
    }
    void Dismiss() {
        if (WaitForMenuWindow()) DismissMenu(window_);
    }
    // Opens the menu and chooses caption until done() holds. Another program that takes the
    // foreground meanwhile closes the menu before the choice; then it is opened again, as a user
    // would. False when it never took.
    bool ChooseUntil(const std::string& caption, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const std::optional<ShownMenu> menu = OpenAwayFromPointer();
            if (!menu) continue;
            const auto found = std::find_if(menu->begin(), menu->end(), [&](const ShownMenuItem& item) {
                return item.depth == 0 && item.caption == caption;
            });
            if (found == menu->end()) return false;
            if (!WaitForMenuWindow()) continue;
            ChooseMenuItem(window_, *menu, static_cast<std::size_t>(found - menu->begin()));
            if (WaitUntil(done, kChoiceTimeout)) return true;
            // A choice that did not take leaves its menu open, or it closed with the menu.
            if (HWND open = OpenMenuWindow(engine_.process.Id())) DismissMenu(open);
        }
        return false;
    }
    std::size_t Shown() const { return shown_; }

private:
    bool WaitForMenuWindow() {
        return WaitUntil([&] { return (window_ = OpenMenuWindow(engine_.process.Id())) != nullptr; },
                         kMenuTimeout);
    }

    const RunningEngine& engine_;
    std::filesystem::path trace_;
    MenuReader reader_;
    std::size_t shown_ = 0;
    HWND window_ = nullptr;
};

LaunchOptions WithMenuTrace(const Projector& projector, const std::filesystem::path& trace) {
    LaunchOptions options = projector.Options();
    options.environment.emplace_back(kMenuReaderTraceVariable, trace.wstring());
    return options;
}

struct MenuCase {
    const char* name;
    std::function<void(PackRequest&)> settings;
    std::string menu;
};

void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.name;
}

class ContextMenuE2E : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ContextMenuE2E, ShowsWhatTheSettingsAndPreferencesSay) {
    PackRequest request = MenuRequest("Menu");
    GetParam().settings(request);
    Projector projector(request, UniqueExeName(L"vtmenu"));
    const auto trace = projector.Folder() / L"menus.txt";
    std::optional<ShownMenu> menu;
    const EngineRun run =
        RunUntilDone(projector, WithMenuTrace(projector, trace), [&](const RunningEngine& engine) {
            EngineMenus menus(engine, trace);
            menu = menus.RightClick();
            if (menu) menus.Dismiss();
        });
    ASSERT_TRUE(run.movieDone);
    ASSERT_TRUE(menu) << "no menu showed";
    EXPECT_EQ(MenuText(*menu), GetParam().menu);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ContextMenuE2E,
    ::testing::Values(
        MenuCase{"OnlyClose", [](PackRequest& r) { SwitchOn(r, {"MenuSwitches[0]"}); }, "Close"},
        MenuCase{"ZoomLeftOut",
                 [](PackRequest& r) {
                     SwitchOn(r, {"MenuSwitches[0]", "PrefDefaults[2]"});
                     r.settings.SetByName("RemovedPlayerMenuCount", 3);
                     const std::int32_t removed[] = {20042, 20030, 20046};
                     for (int i = 0; i < 3; ++i)
                         r.settings.SetByName("RemovedPlayerMenuIds[" + std::to_string(i) + "]", removed[i]);
                 },
                 "Quality[Low|Medium|High*]|-|Play|Loop*|-|Rewind|Forward|Back|-|Close"},
        MenuCase{"LinesAndEveryBuiltInItem",
                 [](PackRequest& r) {
                     SwitchAllOn(r);
                     r.settings.SetByName("CustomMenuLines", "Help\r\n\r\n\r\nAbout");
                     r.settings.SetByName("MenuItems.SoundCaption", std::string(127, 's'));
                     SwitchOn(r, {"PrefDefaults[4]", "PrefDefaults[7]"}); // audio muted, always on top
                 },
                 "Help|-|About|-|Setup|Always on Top*|" + std::string(127, 's') +
                     "*|Audio|Run on Windows startup|Minimize|Maximize|Close"}),
    [](const auto& test) { return std::string(test.param.name); });

// The built-in items and the player's items, each chosen once, with what it did.
TEST(ContextMenuItemsE2E, EachItemActs) {
    PackRequest request = MenuRequest("Items");
    SwitchAllOn(request);
    SwitchOn(request, {"PrefDefaults[2]"}); // the player's items
    Projector projector(request, UniqueExeName(L"vtitems"));
    const std::wstring key = projector.PreferencesKey();
    const std::wstring runValue = [&] {
        std::wstring name = projector.Exe().stem().wstring();
        CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
        return name;
    }();
    std::wstring lowerExe = projector.Exe().wstring();
    CharLowerBuffW(lowerExe.data(), static_cast<DWORD>(lowerExe.size()));
    const auto trace = projector.Folder() / L"menus.txt";

    const EngineRun run =
        RunUntilDone(projector, WithMenuTrace(projector, trace), [&](const RunningEngine& engine) {
            EngineMenus menus(engine, trace);
            const auto traced = [&](const std::string& line) {
                return [&engine, line] {
                    const std::vector<std::string> lines = ReadLines(engine.trace);
                    return std::find(lines.begin(), lines.end(), line) != lines.end();
                };
            };
            const auto preference = [&](const wchar_t* name, DWORD value) {
                return
                    [&key, name, value] { return ReadRegistryDword(HKEY_CURRENT_USER, key, name) == value; };
            };
            const auto runEntry = [&](bool present) {
                return [&, present] {
                    const auto value = ReadRegistryString(HKEY_CURRENT_USER, kRunKey, runValue);
                    return present ? value == L"\"" + lowerExe + L"\"" : !value.has_value();
                };
            };

            // The player's items; Zoom Out is offered after a step in, 100% marks itself.
            EXPECT_TRUE(menus.ChooseUntil("Zoom In", traced("call\tZoom\t50")));
            std::optional<ShownMenu> menu = menus.OpenAwayFromPointer();
            ASSERT_TRUE(menu);
            EXPECT_EQ(MenuText(*menu).substr(0, 22), "Zoom In|Zoom Out|100%|");
            menus.Dismiss();
            EXPECT_TRUE(menus.ChooseUntil("100%", traced("call\tZoom\t0")));
            menu = menus.RightClick();
            ASSERT_TRUE(menu);
            EXPECT_EQ(MenuText(*menu).substr(0, 23), "Zoom In|Zoom Out~|100%*");
            menus.Dismiss();
            for (const auto& [caption, line] :
                 std::vector<std::pair<std::string, std::string>>{{"Loop", "put\tLoop\tfalse"},
                                                                  {"Play", "call\tPlay"},
                                                                  {"Rewind", "call\tRewind"},
                                                                  {"Forward", "call\tForward"},
                                                                  {"Back", "call\tBack"}})
                EXPECT_TRUE(menus.ChooseUntil(caption, traced(line))) << caption;

            // The sound, audio and start-up toggles keep their preference and change their mark.
            EXPECT_TRUE(menus.ChooseUntil("Sound", preference(L"Mute", 1)));
            EXPECT_TRUE(menus.ChooseUntil("Audio", preference(L"AudioMute", 1)));
            EXPECT_TRUE(menus.ChooseUntil("Run on Windows startup", runEntry(true)));
            menu = menus.OpenAwayFromPointer();
            ASSERT_TRUE(menu);
            const std::string text = MenuText(*menu);
            EXPECT_NE(text.find("|Sound|Audio|Run on Windows startup*|"), std::string::npos) << text;
            menus.Dismiss();
            EXPECT_TRUE(menus.ChooseUntil("Run on Windows startup", runEntry(false)));

            // Always on top puts the window into the topmost band and keeps the choice.
            EXPECT_TRUE(menus.ChooseUntil("Always on Top", [&] {
                return (GetWindowLongPtrW(engine.window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 &&
                       ReadRegistryDword(HKEY_CURRENT_USER, key, L"AlwaysOnTop") == 1u;
            }));

            // Setup opens the dialog, and its item waits while it shows.
            const auto setupShown = [&] {
                return FindTopLevelWindow(engine.process.Id(),
                                          {.className = L"TSetupFrm", .visibleOnly = true})
                    .has_value();
            };
            ASSERT_TRUE(menus.ChooseUntil("Setup", setupShown));
            const std::optional<WindowInfo> setup =
                FindTopLevelWindow(engine.process.Id(), {.className = L"TSetupFrm", .visibleOnly = true});
            ASSERT_TRUE(setup);
            menu = menus.OpenAwayFromPointer();
            ASSERT_TRUE(menu);
            EXPECT_NE(MenuText(*menu).find("|Setup~|"), std::string::npos) << MenuText(*menu);
            if (HWND open = OpenMenuWindow(engine.process.Id())) DismissMenu(open);
            PostMessageW(setup->handle, WM_CLOSE, 0, 0);
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(setup->handle); }, kMenuTimeout));

            // Close closes the engine.
            EXPECT_TRUE(menus.ChooseUntil("Close", [&] { return !engine.process.Running(); }));
            EXPECT_EQ(engine.process.ExitCode(), std::optional<DWORD>(0));
        });
    ASSERT_TRUE(run.movieDone);
    DeleteRegistryValue(HKEY_CURRENT_USER, kRunKey, runValue);
}

// The movie's own items: added, checked, shown after the player's and before the built-in items;
// choosing one tells the movie through its notification variable.
TEST(ContextMenuCustomE2E, AnItemTheMovieAddedReachesTheMovie) {
    swf::ActionWriter actions;
    actions.FsCommand("addmenuitems", "Next, Previous,next")
        .FsCommand("checkmenuitems", "Next")
        .FsCommand("setmenunotification", "13,item");
    PackRequest request = MenuRequest("Custom", actions);
    SwitchOn(request, {"MenuSwitches[0]"});
    Projector projector(request, UniqueExeName(L"vtcustom"));
    const auto trace = projector.Folder() / L"menus.txt";
    std::optional<ShownMenu> menu;
    bool reached = false;
    const EngineRun run =
        RunUntilDone(projector, WithMenuTrace(projector, trace), [&](const RunningEngine& engine) {
            EngineMenus menus(engine, trace);
            menu = menus.OpenAwayFromPointer();
            menus.Dismiss();
            reached = menus.ChooseUntil("Previous", [&] {
                const std::vector<std::string> lines = ReadLines(engine.trace);
                return std::find(lines.begin(), lines.end(), "setvar\titem\tPrevious") != lines.end();
            });
        });
    ASSERT_TRUE(run.movieDone);
    ASSERT_TRUE(menu);
    EXPECT_EQ(MenuText(*menu), "Next*|Previous|-|Close");
    EXPECT_TRUE(reached) << "the movie did not hear of the choice";
}

TEST(ContextMenuCustomE2E, AMovieThatTakesTheRightClickGetsNoMenu) {
    swf::ActionWriter actions;
    // An empty second item: no variable to set (a missing one would repeat the first).
    actions.FsCommand("addmenuitems", "Next").FsCommand("setmenunotification", "16,");
    PackRequest request = MenuRequest("Key only", actions);
    SwitchAllOn(request);
    Projector projector(request, UniqueExeName(L"vtkeyonly"));
    const auto trace = projector.Folder() / L"menus.txt";
    bool setupShown = false;
    const EngineRun run =
        RunUntilDone(projector, WithMenuTrace(projector, trace), [&](const RunningEngine& engine) {
            EngineMenus menus(engine, trace);
            PostMessageW(engine.window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
            PostMessageW(engine.window, WM_RBUTTONUP, 0, MAKELPARAM(30, 30));
            // The setup command comes after the click; once its dialog shows, the click is done with.
            PostMessageW(engine.window, WM_COMMAND, 143, 0);
            const std::optional<WindowInfo> setup =
                WaitForWindow(engine.process, {.className = L"TSetupFrm", .visibleOnly = true}, kMenuTimeout);
            setupShown = setup.has_value();
            if (setup) PostMessageW(setup->handle, WM_CLOSE, 0, 0);
        });
    ASSERT_TRUE(run.movieDone);
    EXPECT_TRUE(setupShown);
    const auto shown = ReadShownMenus(trace);
    EXPECT_TRUE(shown.empty()) << "a menu showed: " << (shown.empty() ? "" : MenuText(shown[0]));
}

} // namespace
} // namespace vt::e2e
