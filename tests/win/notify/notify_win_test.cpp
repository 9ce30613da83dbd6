#include "commands/notify/engine_key.h"
#include "commands/notify/engine_keys_win.h"
#include "commands/notify/joystick_output_win.h"
#include "commands/notify/joystick_source_win.h"
#include "commands/notify/message_dialogs_win.h"
#include "commands/notify/movie_notifications.h"
#include "config/engine_settings.h"
#include "ui/message_loop.h"

#include <chrono>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace vt {
namespace {

constexpr UINT kRepeatKey = WM_USER + 127;

// A window that records the key messages it gets, and whether each came as an engine key. A
// key-down of 16 makes it ask for the key 44 to be repeated, as the player may while it handles a key.
// Its timer messages go to the notifications' polling timer.
struct KeyWindow {
    static inline std::vector<std::string> log;
    static inline EngineKeys* keys = nullptr;
    static inline MovieNotifications* notifications = nullptr;
    HWND handle = nullptr;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_TIMER:
            if (notifications && notifications->IsPollingTimer(wParam)) notifications->PollingTimerTimer();
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            log.push_back(std::string(message == WM_KEYDOWN ? "down " : "up ") + std::to_string(wParam) +
                          " " + std::to_string(static_cast<unsigned long>(lParam)) +
                          (EngineKeyBeingSent() ? " engine" : ""));
            if (message == WM_KEYDOWN && wParam == 16) ::SendMessageW(window, kRepeatKey, 44, 0);
            return 0;
        case kRepeatKey:
            if (keys) RepeatEngineKey(*keys, static_cast<std::int32_t>(wParam));
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
        }
    }

    KeyWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Procedure;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VtNotifyKeyWindow";
        ::RegisterClassW(&wc);
        handle = ::CreateWindowExW(0, wc.lpszClassName, L"keys", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   wc.hInstance, nullptr);
        log.clear();
    }
    ~KeyWindow() {
        keys = nullptr;
        notifications = nullptr;
        ::DestroyWindow(handle);
    }
};

TEST(EngineKeysWin, KeysAreSentAtOnceMarkedAsTheEnginesAndTheMarkGoesAfterwards) {
    KeyWindow window;
    ASSERT_TRUE(window.handle);
    WindowEngineKeys keys(window.handle);
    KeyWindow::keys = &keys;

    keys.SendEngineKey(KeyMessage::Down, 65);
    keys.SendEngineKey(KeyMessage::Up, 65);
    keys.Send(KeyMessage::Up, 44, static_cast<LPARAM>(0xE0000000u));
    EXPECT_EQ(KeyWindow::log,
              (std::vector<std::string>{"down 65 0 engine", "up 65 0 engine", "up 44 3758096384 engine"}));
    EXPECT_FALSE(EngineKeyBeingSent());

    // The repeat message outside an engine key does nothing ...
    KeyWindow::log.clear();
    ::SendMessageW(window.handle, kRepeatKey, 44, 0);
    EXPECT_TRUE(KeyWindow::log.empty());

    // ... and inside one it sends the key again as a press and release, still marked, and the
    // outer key's release is marked too.
    keys.SendEngineKey(KeyMessage::Down, 16);
    keys.SendEngineKey(KeyMessage::Up, 16);
    EXPECT_EQ(KeyWindow::log, (std::vector<std::string>{"down 16 0 engine", "down 44 0 engine",
                                                        "up 44 0 engine", "up 16 0 engine"}));
    EXPECT_FALSE(EngineKeyBeingSent());
}

TEST(JoystickWin, KeysArePostedWithTheReleaseFlagsOnTheKeyUp) {
    KeyWindow window;
    ASSERT_TRUE(window.handle);
    WindowJoystickOutput::Parts parts;
    parts.window = window.handle;
    WindowJoystickOutput output(parts);
    output.PostKey(KeyMessage::Down, 39);
    output.PostKey(KeyMessage::Up, 39);
    EXPECT_TRUE(KeyWindow::log.empty()) << "posted, not sent";
    ui::ProcessPendingMessages();
    EXPECT_EQ(KeyWindow::log, (std::vector<std::string>{"down 39 0", "up 39 3221225472"}));
}

TEST(JoystickWin, WithoutAJoystickTheDriverReadsNothing) {
    WinmmJoystickSource source;
    for (unsigned index : {0u, 1u, 2u}) EXPECT_FALSE(source.Read(index)) << index;
}

INT_PTR CALLBACK PlainDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// A dialog box of the system's dialog class, as message boxes are.
HWND CreateDialogBox(bool visible) {
    struct {
        DLGTEMPLATE header;
        WORD menu, windowClass, title;
    } dialog{};
    dialog.header.style = WS_POPUP | WS_CAPTION | (visible ? WS_VISIBLE : 0);
    dialog.header.cx = 80;
    dialog.header.cy = 40;
    return ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &dialog.header, nullptr, &PlainDialog,
                                        0);
}

TEST(MessageDialogsWin, NewDialogsAreCentredOnceAndThenLeftWhereTheUserPutsThem) {
    const std::size_t before = CountThreadWindows();
    HWND shown = CreateDialogBox(true);
    HWND hidden = CreateDialogBox(false);
    ASSERT_TRUE(shown && hidden);
    // The system may add a window of its own for the thread's first dialog.
    EXPECT_GE(CountThreadWindows(), before + 2);
    ::SetWindowPos(shown, nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    const Rect screen{100, 50, 900, 650};
    EXPECT_EQ(CentreNewMessageDialogs(screen), 1u);
    RECT r{};
    ::GetWindowRect(shown, &r);
    EXPECT_EQ(r.left, 500 - (r.right - r.left) / 2);
    EXPECT_EQ(r.top, 350 - (r.bottom - r.top) / 2);

    ::SetWindowPos(shown, nullptr, 7, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CentreNewMessageDialogs(screen), 0u);
    ::GetWindowRect(shown, &r);
    EXPECT_EQ(r.left, 7);

    // The hidden one is centred once it shows.
    ::ShowWindow(hidden, SW_SHOWNOACTIVATE);
    EXPECT_EQ(CentreNewMessageDialogs(screen), 1u);
    ::DestroyWindow(shown);
    ::DestroyWindow(hidden);
}

// Readings played back one per poll; nothing once they are used up.
class PlayedBack : public JoystickSource {
public:
    std::deque<JoystickReading> readings;
    std::optional<JoystickReading> Read(unsigned index) override {
        if (index != 0 || readings.empty()) return std::nullopt;
        const JoystickReading r = readings.front();
        readings.pop_front();
        return r;
    }
};

JoystickReading Stick(std::uint32_t x, std::uint32_t buttons) {
    JoystickReading r;
    r.x = x;
    r.y = 32768;
    r.z = 32768;
    r.r = 32768;
    r.buttons = buttons;
    return r;
}

// The keys mode end to end on a window: the polling timer reads the joystick every 20 ms and posts
// the keys of the settings to the window, key-ups with their release flags.
TEST(MovieNotificationsWin, ThePollingTimerTurnsARecordedJoystickIntoTheSettingsKeys) {
    KeyWindow window;
    ASSERT_TRUE(window.handle);
    EngineSettings settings;
    settings.SetByName("JoystickMode", 3);
    settings.SetByName("Joystick2DisabledAtStart", 1);
    settings.SetByName("JoystickKeys[0]", std::string_view("\0X", 2)); // joystick 1 X+ is "X"
    CommandState commands;
    PlayerSlot noPlayer;
    PlayedBack joystick;
    // Right and button 1, held; back to the middle with the button let go.
    joystick.readings = {Stick(60000, 1), Stick(60000, 1), Stick(32768, 0)};
    MovieNotifications notifications(window.handle, settings, commands, noPlayer, &joystick);
    KeyWindow::notifications = &notifications;
    notifications.ResetJoystickSwitches();
    EXPECT_TRUE(commands.Joystick2Disabled);
    notifications.MapJoystick();

    const std::vector<std::string> expected{"down 49 0", "down 88 0", "down 88 0", "up 49 3221225472",
                                            "up 88 3221225472"};
    const DWORD start = ::GetTickCount();
    while (KeyWindow::log.size() < expected.size() && ::GetTickCount() - start < 10000)
        ui::PumpMessagesFor(std::chrono::milliseconds(20));
    EXPECT_EQ(KeyWindow::log, expected);
}

// The polling timer also centres the message dialogs that appear on the screen rectangle.
TEST(MovieNotificationsWin, ThePollingTimerCentresANewMessageDialog) {
    KeyWindow window;
    ASSERT_TRUE(window.handle);
    EngineSettings settings;
    CommandState commands;
    PlayerSlot noPlayer;
    MovieNotifications notifications(window.handle, settings, commands, noPlayer);
    KeyWindow::notifications = &notifications;
    MovieNotifications::Hooks hooks;
    hooks.screenRect = [] { return Rect{0, 0, 600, 400}; };
    notifications.SetHooks(hooks);
    HWND dialog = CreateDialogBox(true);
    ASSERT_TRUE(dialog);
    RECT r{};
    const DWORD start = ::GetTickCount();
    do {
        ui::PumpMessagesFor(std::chrono::milliseconds(20));
        ::GetWindowRect(dialog, &r);
    } while (r.left != 300 - (r.right - r.left) / 2 && ::GetTickCount() - start < 10000);
    EXPECT_EQ(r.left, 300 - (r.right - r.left) / 2);
    EXPECT_EQ(r.top, 200 - (r.bottom - r.top) / 2);
    ::DestroyWindow(dialog);
}

} // namespace
} // namespace vt
