/*
 * Sends commands to MainCommands the way the player would and checks what they leave behind:
 * window bounds, posted messages, preferences, command state, registry values, in-memory replies
 * and hook calls. The fixture copies the settings into the command state once; after that each
 * call of Commands builds a new channel over the same window and state, so effects add up within a
 * test. A second group of helpers sends a window message from another thread to see when its
 * sender is released.
 */
#include "config/engine_settings.h"
#include "main/main_commands.h"
#include "ui/message_loop.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace vt {
namespace {

// A plain top-level window standing in for the main window, the channel on it without a player,
// and a registry key of its own.
class MainCommandsTest : public ::testing::Test {
protected:
    // The settings are filled before they are loaded into state_, since the tests compare the two
    // later. The process id in the key keeps runs at the same time apart, and the key is deleted
    // first in case an earlier process with that id left one.
    void SetUp() override {
        window_ = ::CreateWindowExW(0, L"STATIC", L"commands", WS_POPUP | WS_VISIBLE, 50, 60, 200, 100,
                                    nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        settings_.SetByName("MovementMode", 3);
        settings_.SetByName("BounceValue", 4);
        settings_.SetByName("ClickToMove", 1);
        LoadCommandStateFromSettings(settings_, state_);
        key_ = "Software\\VantropeTest\\main-commands-" + std::to_string(::GetCurrentProcessId());
        ::RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    }
    // The commands hold the window's handle, so they go before the window does. The last call
    // removes the shared parent key only when it has no subkeys, so another run's key is not lost.
    void TearDown() override {
        commands_.reset();
        if (window_) ::DestroyWindow(window_);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
        ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\VantropeTest");
    }

    // Builds a new channel and destroys the one before it, so a reference from an earlier call
    // must not be used afterwards. Without hooks the commands act on the window itself where they
    // can.
    MainCommands& Commands(MainCommandTarget::Hooks hooks = {}) {
        MainCommandTarget::Parts parts;
        parts.window = window_;
        parts.preferences = &preferences_;
        // Fixed sizes make the expected positions independent of the machine's screen. The work
        // area is 30 shorter, which shows which of the two a command used.
        parts.screenRect = [] { return Rect{0, 0, 800, 600}; };
        parts.workAreaRect = [] { return Rect{0, 0, 800, 570}; };
        commands_ = std::make_unique<MainCommands>(state_, memoryFiles_, std::move(parts), std::move(hooks));
        return *commands_;
    }

    RECT Bounds() const {
        RECT r{};
        ::GetWindowRect(window_, &r);
        return r;
    }

    // Takes matching messages off the queue as it searches, so each call accounts for messages
    // posted since the last one. Messages with another wParam are removed as well.
    bool Posted(UINT message, WPARAM wParam) {
        MSG msg{};
        while (::PeekMessageW(&msg, window_, message, message, PM_REMOVE))
            if (msg.wParam == wParam) return true;
        return false;
    }

    HWND window_ = nullptr;
    EngineSettings settings_;
    UserPreferences preferences_;
    CommandState state_;
    MemoryFileTable memoryFiles_;
    std::unique_ptr<MainCommands> commands_;
    std::string key_;
};

void ExpectBounds(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST_F(MainCommandsTest, GeometryCommandsMoveAndSizeTheWindow) {
    MainCommands& commands = Commands();
    commands.PlayerFSCommand(L"fas.win.setrect", L"10,20,110,220");
    ExpectBounds(Bounds(), 10, 20, 110, 220);
    // A new size keeps the top left corner: 10 + 300 = 310 and 20 + 150 = 170.
    commands.PlayerFSCommand(L"quorlith.setsize", L"300,150");
    ExpectBounds(Bounds(), 10, 20, 310, 170);
    // Here the real command and its arguments both travel in the argument text, separated by a
    // space.
    commands.PlayerFSCommand(L"morpheus", L"fas.win.setxy 30,40");
    ExpectBounds(Bounds(), 30, 40, 330, 190);
    // Measured against the whole screen: 800 - 300 = 500 and 600 - 150 = 450. The work area would
    // have given 420 for the top.
    commands.PlayerFSCommand(L"fas.win.pos", L"Right,Bottom");
    ExpectBounds(Bounds(), 500, 450, 800, 600);
    // The middle is (800 - 300) / 2 = 250.
    commands.PlayerFSCommand(L"fas.win.pos", L"middle,top");
    ExpectBounds(Bounds(), 250, 0, 550, 150);
    // A rectangle turned inside out gives an empty window rather than a wrapped size.
    commands.PlayerFSCommand(L"fas.win.setrect", L"100,100,50,50");
    ExpectBounds(Bounds(), 100, 100, 100, 100);
}

TEST_F(MainCommandsTest, MoveRequestsGoToTheRendererOrMoveAtOnce) {
    // Without a startMoveRequest hook the window moves at once and keeps its 200 by 100 size.
    Commands().PlayerFSCommand(L"moveplayerto", L"70,80");
    ExpectBounds(Bounds(), 70, 80, 270, 180);
    Commands().PlayerFSCommand(L"moveplayerby", L"-20,5");
    ExpectBounds(Bounds(), 50, 85, 250, 185);

    std::vector<Point> requests;
    // With the hook in place the window stays where it is. The hook gets the absolute target, even
    // for a relative move: 50 + 10 and 85 + 10.
    Commands({.startMoveRequest = [&](Point target) {
        requests.push_back(target);
    }}).PlayerFSCommand(L"moveplayerby", L"10,10");
    EXPECT_EQ(requests, (std::vector<Point>{{60, 95}}));
    ExpectBounds(Bounds(), 50, 85, 250, 185);
}

TEST_F(MainCommandsTest, HideShowAndCaption) {
    MainCommands& commands = Commands();
    commands.PlayerFSCommand(L"fas.win.hide", L"");
    EXPECT_FALSE(::IsWindowVisible(window_));
    commands.PlayerFSCommand(L"quorlith.show", L"");
    EXPECT_TRUE(::IsWindowVisible(window_));

    // The title keeps characters no single-byte code page has.
    std::u16string label;
    // The hook and the window title must both get the full text, so the two are checked
    // separately.
    Commands({.captionChanged = [&](std::u16string_view caption) {
        label = caption;
    }}).PlayerFSCommand(L"exec", L"wcommand:setcaption:Caf\u00e9 \u65e5\u672c");
    wchar_t text[64] = {};
    ::GetWindowTextW(window_, text, 64);
    EXPECT_STREQ(text, L"Caf\u00e9 \u65e5\u672c");
    EXPECT_EQ(label, u"Caf\u00e9 \u65e5\u672c");
}

TEST_F(MainCommandsTest, QuitAndMinimizeArePostedToTheWindow) {
    MainCommands& commands = Commands();
    // The command name is accepted with a trailing space and in any case, and so is its argument.
    commands.PlayerFSCommand(L"Exec ", L"WCOMMAND:Quit");
    EXPECT_TRUE(Posted(WM_CLOSE, 0));
    // The earlier WM_CLOSE was removed by Posted, so the next check can only see the one from this
    // command.
    commands.PlayerFSCommand(L"quit", L"");
    EXPECT_TRUE(Posted(WM_CLOSE, 0));
    commands.PlayerFSCommand(L"do", L"w:minimize");
    EXPECT_TRUE(Posted(WM_COMMAND, kMinimizeCommandId));
    // Without the "w:" prefix the argument is not taken as a window command, and nothing is
    // posted.
    commands.PlayerFSCommand(L"do", L"quit");
    EXPECT_FALSE(Posted(WM_CLOSE, 0));
}

TEST_F(MainCommandsTest, PlayerBehaviourPlacesTheWindowAndKeepsThePreference) {
    MainCommands& commands = Commands();
    // Asks the window itself, so that the stored preference and the real state are checked apart.
    auto topmost = [&] { return (::GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    // The behaviour's name is matched without regard to case, spaces or underscores.
    commands.PlayerFSCommand(L"setplayerbehavior", L"Always On_Top");
    EXPECT_TRUE(topmost());
    EXPECT_EQ(preferences_.AlwaysOnTop, 1);

    // A behaviour can also be given by number. This one takes the window out of the topmost group,
    // clears the preference and marks it as kept at the bottom.
    commands.PlayerFSCommand(L"setplayerbehavior", L"2");
    EXPECT_FALSE(topmost());
    EXPECT_EQ(preferences_.AlwaysOnTop, 0);
    EXPECT_EQ(state_.AlwaysAtBottom, 1);

    // The standard behaviour brings back what was there before the first change.
    commands.PlayerFSCommand(L"setplayerbehavior", L"standardbehavior");
    EXPECT_EQ(preferences_.AlwaysOnTop, 0);
    EXPECT_EQ(state_.AlwaysAtBottom, 0);
    EXPECT_FALSE(topmost());
}

// The commands change their state alone; the settings record keeps the values it started the state with.
TEST_F(MainCommandsTest, CommandsChangeTheirStateAndLeaveTheSettingsRecordAlone) {
    MainCommands& commands = Commands();
    // The part before the comma selects the mode, in the same loose spelling, and the 7 after it
    // becomes the follow value.
    commands.PlayerFSCommand(L"setmovement", L"Follow_The Mouse Cursor,7");
    EXPECT_EQ(state_.MovementMode, CommandState::MoveFollowMouse);
    EXPECT_EQ(state_.FollowMouseValue, 7);
    commands.PlayerFSCommand(L"quorlith.dragwindow", L" FALSE ");
    EXPECT_FALSE(state_.ClickToMove);
    commands.PlayerFSCommand(L"fullscreen", L"640,480");
    EXPECT_EQ(state_.FullScreenMode, -1);
    EXPECT_EQ(state_.FullScreenWidth, 640);

    // These are still the values from SetUp, and the default 0 for full screen, although the state
    // has moved on.
    EXPECT_EQ(settings_.MovementMode(), CommandState::MoveBouncing);
    EXPECT_EQ(settings_.ClickToMove(), 1);
    EXPECT_EQ(settings_.FullScreenMode(), 0);
}

TEST_F(MainCommandsTest, RegistryRoundTripLeavesTheReplyInMemory) {
    MainCommands& commands = Commands();
    // Copying the key character by character into a wide string is enough because it is plain
    // ASCII.
    commands.PlayerFSCommand(L"exec", L"wcommandw:writereg:HKEY_CURRENT_USER\\" +
                                          std::wstring(key_.begin(), key_.end()) + L"\\Name=hello");
    char value[32] = {};
    DWORD size = sizeof value;
    ASSERT_EQ(::RegGetValueA(HKEY_CURRENT_USER, key_.c_str(), "Name", RRF_RT_REG_SZ, nullptr, value, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(value, "hello");

    // No root is named this time, and the value is still found under the current user.
    commands.PlayerFSCommand(L"exec",
                             L"wcommand:readreg:" + std::wstring(key_.begin(), key_.end()) + L"\\Name");
    EXPECT_EQ(memoryFiles_.FindMemoryFile("readreg.txt"), "RegFound=value&RegValue=hello");
    commands.PlayerFSCommand(L"do", L"w:readreg:" + std::wstring(key_.begin(), key_.end()) + L"\\Missing");
    // The key exists but the value does not, which the reply reports as "key" with an empty value.
    // It replaces the first reply under the same name, whatever the case, so the table still holds
    // one file.
    EXPECT_EQ(memoryFiles_.FindMemoryFile("ReadReg.txt"), "RegFound=key&RegValue=");
    EXPECT_EQ(memoryFiles_.Count(), 1u);
}

// A window on this thread whose WM_APP runs a handler, as the player's event runs inside a message
// another program sent.
std::function<LRESULT()>& SentMessageHandler() {
    static std::function<LRESULT()> handler;
    return handler;
}

LRESULT CALLBACK SentMessageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // With no handler set, WM_APP gets the default treatment like other messages.
    if (message == WM_APP && SentMessageHandler()) return SentMessageHandler()();
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Sends WM_APP to window from another thread while this one hands out messages; the result the
// sender got, and whether it got it while the handler was still running.
struct SendOutcome {
    LRESULT result = 0;
    bool resumedEarly = false;
};
// Runs command inside a sent message and measures when the sender gets its answer. The window must
// belong to the calling thread, because a message sent from another thread is delivered only while
// the owner handles messages.
SendOutcome SendFromAnotherThread(HWND window, const std::function<void()>& command) {
    // Manual reset matters: the handler and the pump below both wait on this event. An automatic
    // one would be used up by the handler's wait, and the pump would then run until its time
    // limit.
    win32::UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE returned = event.Get();
    SendOutcome outcome;
    // Runs on this thread, from inside the pump below, while the sender is blocked in
    // SendMessageW.
    SentMessageHandler() = [&] {
        command();
        // The sender is released by the command's reply, or only when this handler returns.
        outcome.resumedEarly = ::WaitForSingleObject(returned, 500) == WAIT_OBJECT_0;
        // The sender sees 7 only when nothing answered the message before the handler returned.
        return LRESULT{7};
    };
    std::thread sender([&] {
        outcome.result = ::SendMessageW(window, WM_APP, 0, 0);
        ::SetEvent(returned);
    });
    EXPECT_TRUE(ui::PumpMessagesUntil([&] { return ::WaitForSingleObject(returned, 0) == WAIT_OBJECT_0; },
                                      std::chrono::seconds(60)));
    // The sender's thread writes outcome.result, so it must have ended before the outcome is
    // returned.
    sender.join();
    // The handler refers to locals of this function and must not outlive it.
    SentMessageHandler() = nullptr;
    return outcome;
}

TEST_F(MainCommandsTest, ExternalCommandsReleaseASynchronousSenderUnlessTheyWait) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &SentMessageProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"vt main commands sender test";
    ::RegisterClassW(&windowClass);
    // A window apart from the one the commands act on, created on this thread so that the message
    // is handled here.
    HWND receiver = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(receiver, nullptr);
    MainCommands& commands = Commands();

    // "wcommand" answers the message itself: the sender goes on with 1 while the handler is still
    // waiting.
    const SendOutcome released =
        SendFromAnotherThread(receiver, [&] { commands.PlayerFSCommand(L"exec", L"wcommand:setcaption:a"); });
    EXPECT_TRUE(released.resumedEarly);
    EXPECT_EQ(released.result, 1);

    // "wcommandw" keeps the sender waiting, so the handler's wait of 500 ms runs out and the
    // sender gets the 7.
    const SendOutcome waiting = SendFromAnotherThread(
        receiver, [&] { commands.PlayerFSCommand(L"exec", L"wcommandw:setcaption:b"); });
    EXPECT_FALSE(waiting.resumedEarly);
    EXPECT_EQ(waiting.result, 7);
    ::DestroyWindow(receiver);
}

TEST_F(MainCommandsTest, LaterOperationsReachTheirHooks) {
    std::vector<std::string> calls;
    bool fullScreen = false;
    MainCommandTarget::Hooks hooks;
    hooks.isFullScreen = [&] { return fullScreen; };
    hooks.setFullScreen = [&](bool on) {
        // isFullScreen reads this back, so the toggle finds the window not in full screen and
        // turns it on.
        fullScreen = on;
        calls.push_back(on ? "fullscreen on" : "fullscreen off");
    };
    hooks.setStayOnTop = [&](bool on) { calls.push_back(on ? "ontop on" : "ontop off"); };
    hooks.openSetupDialog = [&] { calls.push_back("setup"); };
    hooks.restoreApplication = [&] { calls.push_back("restore"); };
    hooks.showBalloon = [&](const BalloonRecord& balloon) {
        calls.push_back("balloon " + win32::WideToUtf8(win32::AsWide(balloon.text)));
    };
    // Notes the command line instead of starting the program.
    hooks.runProgram = [&](std::string_view line) { calls.push_back("run " + std::string(line)); };
    hooks.rebuildCaptureBitmap = [&] { calls.push_back("bitmap"); };
    MainCommands& commands = Commands(std::move(hooks));
    // The commands run in this order against one channel. An "exec" without a known prefix is
    // taken as a program to run, and the balloon's text ends at the comma.
    for (const auto& [command, args] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"togglefullscreen", L""},
             {L"exec", L"wcommand:nofullscreen"},
             {L"fas.win.ontop", L"true"},
             {L"setup", L""},
             {L"restore", L""},
             {L"balloon", L"hi,there"},
             {L"exec", L"notepad.exe"},
             {L"fas.win.setxy", L"1,2"},
             {L"unknown", L"x"},
         })
        commands.PlayerFSCommand(command, args);
    // Nine commands give eight calls: setxy moves the window and asks for a new capture bitmap,
    // while the unknown command reaches no hook.
    EXPECT_EQ(calls, (std::vector<std::string>{"fullscreen on", "fullscreen off", "ontop on", "setup",
                                               "restore", "balloon hi", "run notepad.exe", "bitmap"}));
}

TEST_F(MainCommandsTest, VisibleTopLevelWindowsIncludeOnlyVisibleOnes) {
    MainCommandTarget& target = Commands().Target();
    ::SetWindowPos(window_, nullptr, 11, 22, 33, 44, SWP_NOZORDER | SWP_NOACTIVATE);
    auto windows = target.VisibleTopLevelWindows();
    ASSERT_TRUE(windows);
    // SetWindowPos took a width and a height, while a Rect holds edges: 11 + 33 = 44 and 22 + 44 =
    // 66.
    const Rect mine{11, 22, 44, 66};
    EXPECT_NE(std::find(windows->begin(), windows->end(), mine), windows->end());
    ::ShowWindow(window_, SW_HIDE);
    // The first list is a copy from before the window was hidden, so it has to be asked for again.
    windows = target.VisibleTopLevelWindows();
    ASSERT_TRUE(windows);
    EXPECT_EQ(std::find(windows->begin(), windows->end(), mine), windows->end());
    // This comes from the function given in Parts, not from the real desktop.
    EXPECT_EQ(target.WorkAreaRect(), (Rect{0, 0, 800, 570}));
}

} // namespace
} // namespace vt
