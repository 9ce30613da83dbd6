/*
 * End-to-end tests that start a packed engine as its own process and check how its main window
 * behaves. A test builds a request, lets Projector set it up under an executable name of its own,
 * starts an Engine and then drives the window with messages, movie commands, keys or the mouse.
 * Results are read from outside: window rectangles and styles, lines in the projector's trace
 * file, and registry values. Sent messages are handled by the time the call returns and can be
 * checked at once, while posted messages and movie commands take effect later and are polled for.
 */
#include "commands/channel/file_delivery.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/states_e2e/window_driver.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/process.h"
#include "tests/win/support/projector.h"
#include "tests/win/support/registry_access.h"
#include "win32/text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

// The tests send this with wParam 1 to enter full screen and 0 to leave it.
constexpr UINT kFullScreenMessage = WM_USER + 120;
// An engine that still handles its messages answers 1.
constexpr UINT kAliveMessage = WM_USER + 119;

PackRequest Request(const std::string& title, const swf::ActionWriter& setup = {}) {
    return FreeRequest(title, MailboxMovie(setup));
}

// The Ctrl shortcuts of these player command numbers are switched on.
void EnableShortcuts(PackRequest& request, const std::vector<int>& commands) {
    // Entry 50 holds the count and the numbers follow from 51 on: {20048, 20007} gives [50] = 2,
    // [51] = 20048, [52] = 20007.
    request.settings.SetByName("RemovedPlayerMenuIds[50]", static_cast<std::int64_t>(commands.size()));
    for (std::size_t i = 0; i < commands.size(); ++i)
        request.settings.SetByName("RemovedPlayerMenuIds[" + std::to_string(51 + i) + "]", commands[i]);
}

// The engine of one test: started, its main window shown and its movie ready for commands.
struct Engine {
    // Declared before window because the constructor starts the process first and then looks for
    // its window.
    Process process;
    HWND window = nullptr;

    // If the main window does not turn up, window stays null and the constructor still completes,
    // so a test must assert Ready or window before it uses the handle.
    Engine(const std::string& title, const LaunchOptions& options) : process(Process::Start(options)) {
        if (const auto main = WaitForMain(process, title)) window = main->handle;
    }
    Engine(const Projector& projector, const std::string& title) : Engine(title, projector.Options()) {}
    // A null window fails at once without waiting for the trace. The awaited line comes from the
    // mailbox script, which traces it after the setup actions, so those have run by then. A plain
    // LoopingMovie does not trace it by itself, and a test using one checks window instead.
    bool Ready(const Projector& projector) const {
        return window && WaitForLine(
                             projector.TracePath(),
                             [](const std::string& line) { return line == "trace\tready"; }, kEngineTimeout)
                             .has_value();
    }
};

// The whole line has to match, so waiting for "trace\ta=" is not satisfied by "trace\ta=1".
bool WaitForTrace(const Projector& projector, const std::string& line) {
    return WaitForLine(
               projector.TracePath(), [&](const std::string& l) { return l == line; }, kEngineTimeout)
        .has_value();
}

RECT ScreenRect() {
    // These metrics describe the primary monitor only, taskbar included.
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool CoversTheScreen(HWND window) {
    // The match is exact: a window that reaches past the screen edges, as a maximized one with a
    // border can, does not count.
    return SameRect(WindowRect(window), ScreenRect());
}

TEST(WindowStatesE2E, QueryMessageAnswersTheSignatureAndThePlayersCorner) {
    Projector projector(Request("Query"), UniqueExeName(L"vtstate-query"));
    Engine engine(projector, "Query");
    ASSERT_TRUE(engine.Ready(projector));
    // Registering the same string gives the same message number in every process of the session,
    // which is how the test and the engine agree on it.
    const UINT query = RegisterWindowMessageA("CorvaneSRunnerSvrMessage");
    ASSERT_NE(query, 0u);
    RECT client{};
    GetClientRect(engine.window, &client);
    // The client rectangle starts at 0, 0, so its right and bottom are also its size. Both corners
    // are turned into screen coordinates below, the form in which the engine answers.
    POINT bottomRight{client.right, client.bottom};
    POINT topLeft{0, 0};
    ClientToScreen(engine.window, &bottomRight);
    ClientToScreen(engine.window, &topLeft);
    // With wParam 0 the answer is four characters packed low byte first, 0x45584457. With wParam
    // 1, lParam 0 to 3 picks left, right, top and bottom of the client area. An lParam of 4 or a
    // wParam of 7 gives -1.
    const struct {
        WPARAM wParam;
        LPARAM lParam;
        LRESULT answer;
    } cases[] = {
        {0, 0, 'W' | 'D' << 8 | 'X' << 16 | 'E' << 24},
        {1, 3, bottomRight.y},
        {1, 1, bottomRight.x},
        {1, 0, topLeft.x},
        {1, 2, topLeft.y},
        {1, 4, -1},
        {7, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessageW(engine.window, query, c.wParam, c.lParam), c.answer)
            << c.wParam << " " << c.lParam;
    EXPECT_EQ(SendMessageW(engine.window, kAliveMessage, 0, 0), 1);
    // This message is answered with the window's own handle.
    EXPECT_EQ(SendMessageW(engine.window, WM_USER + 35, 0, 0), reinterpret_cast<LRESULT>(engine.window));
    EXPECT_EQ(CloseAndWait(engine.process, engine.window), 0u);
}

TEST(WindowStatesE2E, DeliveredFileIsWhatTheMovieLoadsAndALyingOneIsRefused) {
    // The movie loads vars.txt on every frame and traces what it found.
    swf::ActionWriter actions;
    LoadVariablesAndTrace(actions, "vars.txt", "a");
    Projector projector(FreeRequest("Delivery", LoopingMovie(actions)), UniqueExeName(L"vtstate-copy"));
    Engine engine(projector, "Delivery");
    ASSERT_TRUE(engine.window);
    // Seeing the empty value first proves that the later "a=1" comes from the delivery and not
    // from a file that was there all along.
    ASSERT_TRUE(WaitForTrace(projector, "trace\ta=")) << "the movie runs without the file";

    // The record starts out well formed and only its first byte is changed, so the refusal can be
    // put down to the name length alone.
    std::vector<std::uint8_t> lying = WriteFileDelivery("vars.txt", "a=2");
    lying[0] = 0xF0; // a name far longer than the block
    EXPECT_EQ(DeliverBlock(engine.window, lying), 0);
    // Here the length says 3 characters and just one follows.
    EXPECT_EQ(DeliverBlock(engine.window, {3, 0, 0, 0, 'a'}), 0);
    EXPECT_EQ(SendMessageW(engine.window, kAliveMessage, 0, 0), 1) << "the engine survives a lying delivery";

    EXPECT_EQ(DeliverFile(engine.window, "vars.txt", "a=1"), 1);
    EXPECT_TRUE(WaitForTrace(projector, "trace\ta=1"));
    // The 3 matches the length of the delivered content, "a=1".
    EXPECT_TRUE(WaitForTrace(projector, "file\tvars.txt\tok 3"));
    EXPECT_EQ(CloseAndWait(engine.process, engine.window), 0u);
    // Read after the process has ended, when the trace can no longer grow. The refused record
    // carried "a=2", so that text anywhere would mean its content had reached the movie.
    EXPECT_EQ(ReadFileBytes(projector.TracePath()).value_or("").find("a=2"), std::string::npos);
}

TEST(WindowStatesE2E, InternalMinimizeTakesLParamZeroOnly) {
    Projector projector(Request("Minimize"), UniqueExeName(L"vtstate-min"));
    Engine engine(projector, "Minimize");
    ASSERT_TRUE(engine.Ready(projector));
    // Sent, so that it has been handled when the call returns.
    SendMessageW(engine.window, WM_COMMAND, 142, 1);
    EXPECT_FALSE(IsIconic(engine.window)) << "a non-zero lParam is a control's, not the engine's";
    // Posted this time, so the test has to poll for the result. The same goes for command 140
    // below, which restores the window.
    PostMessageW(engine.window, WM_COMMAND, 142, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(engine.window) != FALSE; }, kEngineTimeout));
    PostMessageW(engine.window, WM_COMMAND, 140, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(engine.window) && IsWindowVisible(engine.window); },
                          kEngineTimeout));
    EXPECT_EQ(CloseAndWait(engine.process, engine.window), 0u);
}

// What has to be the same again after a trip through full screen. The style is compared as a
// whole, so a lost caption, border or visibility bit shows up even when the rectangle is right.
struct FrameState {
    RECT bounds{};
    LONG_PTR style = 0;
    bool zoomed = false;
    bool iconic = false;
};

FrameState FrameOf(HWND window) {
    return {WindowRect(window), GetWindowLongPtrW(window, GWL_STYLE), IsZoomed(window) != FALSE,
            IsIconic(window) != FALSE};
}

void ExpectSameFrame(const FrameState& now, const FrameState& before) {
    EXPECT_TRUE(SameRect(now.bounds, before.bounds))
        << Describe(now.bounds) << " was " << Describe(before.bounds);
    EXPECT_EQ(now.style, before.style);
    EXPECT_EQ(now.zoomed, before.zoomed);
    EXPECT_EQ(now.iconic, before.iconic);
}

TEST(WindowStatesE2E, MovieCommandAndCtrlFTwiceReturnTheWindowAsItWas) {
    PackRequest request = Request("Full screen");
    request.settings.SetByName("SizeableBorder", 1);
    // 20048 is the number that lets Ctrl+F through; without it the key presses below would change
    // nothing.
    EnableShortcuts(request, {20048});
    Projector projector(request, UniqueExeName(L"vtstate-full"));
    Engine engine(projector, "Full screen");
    ASSERT_TRUE(engine.Ready(projector));
    const FrameState before = FrameOf(engine.window);
    // Without a caption at the start, the later check that full screen removes it would prove
    // nothing.
    ASSERT_NE(before.style & WS_CAPTION, 0) << "the window starts with a caption";

    // The 1 says that the engine took the file. The movie raises the command on a later frame,
    // hence the wait that follows.
    EXPECT_EQ(SendMovieCommand(engine.window, 1, "fullscreen", "true"), 1);
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(engine.window); }, kEngineTimeout))
        << Describe(WindowRect(engine.window));
    EXPECT_EQ(GetWindowLongPtrW(engine.window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
    // Full screen entered by the movie is left by the key, so both ways must share one state.
    // SendCtrlKey returns after the window has handled the key, and no polling is needed.
    SendCtrlKey(engine.window, 'F');
    ExpectSameFrame(FrameOf(engine.window), before);

    // The second round goes in and out by the key alone and must end in the same frame, so nothing
    // saved by the first round may be left over.
    SendCtrlKey(engine.window, 'F');
    EXPECT_TRUE(CoversTheScreen(engine.window));
    SendCtrlKey(engine.window, 'F');
    ExpectSameFrame(FrameOf(engine.window), before);
    EXPECT_EQ(CloseAndWait(engine.process, engine.window), 0u);
}

TEST(WindowStatesE2E, AlwaysFullScreenCannotBeLeft) {
    PackRequest request = Request("Always full");
    request.settings.SetByName("AlwaysFullScreen", 1);
    // The shortcut is enabled on purpose: if Ctrl+F were off, the window would stay full screen
    // for the wrong reason.
    EnableShortcuts(request, {20048});
    Projector projector(request, UniqueExeName(L"vtstate-always"));
    Engine engine(projector, "Always full");
    ASSERT_TRUE(engine.Ready(projector));
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(engine.window); }, kEngineTimeout))
        << "full screen from show time on: " << Describe(WindowRect(engine.window));

    SendCtrlKey(engine.window, 'F');
    EXPECT_TRUE(CoversTheScreen(engine.window)) << "Ctrl+F";
    // The messages are sent, not posted, so a window that did leave full screen would already show
    // it in the next check.
    SendMessageW(engine.window, WM_COMMAND, 144, 0);
    EXPECT_TRUE(CoversTheScreen(engine.window)) << "the maximize item";
    SendMessageW(engine.window, kFullScreenMessage, 0, 0);
    EXPECT_TRUE(CoversTheScreen(engine.window)) << "full screen off";
    EXPECT_EQ(CloseAndWait(engine.process, engine.window), 0u);
}

// The display double beside the engine, which Wine is told to prefer to its own DirectDraw for this
// projector alone, recording what it is asked.
class DisplayDouble {
public:
    // Must be constructed before the engine starts, because the process picks up the library
    // beside it and the override when it loads DirectDraw. The registry key carries the
    // executable's name, so other programs under Wine keep their own setting.
    explicit DisplayDouble(const Projector& projector)
        : key_(L"Software\\Wine\\AppDefaults\\" + projector.ExeName()),
          trace_(projector.Folder() / L"display.txt") {
        const std::filesystem::path library =
            std::filesystem::path(DefaultEnginePath()).parent_path() / L"display_double" / L"ddraw.dll";
        std::filesystem::copy_file(library, projector.Folder() / L"ddraw.dll",
                                   std::filesystem::copy_options::overwrite_existing);
        WriteRegistryString(HKEY_CURRENT_USER, key_ + L"\\DllOverrides", L"ddraw", L"native");
    }
    // Removes the whole key for this executable, the override below it included. In the test the
    // double is declared before the engine and is therefore destroyed after it.
    ~DisplayDouble() { DeleteRegistryTree(HKEY_CURRENT_USER, key_); }
    // A copy would delete the key in its own destructor while the first object still relies on it.
    DisplayDouble(const DisplayDouble&) = delete;
    DisplayDouble& operator=(const DisplayDouble&) = delete;

    // Adds to the projector's usual options the file the double records to and the modes it
    // accepts, written like "800x600x24". An empty list makes it refuse every mode.
    LaunchOptions Options(const Projector& projector, const std::wstring& modes) const {
        LaunchOptions options = projector.Options();
        options.environment.emplace_back(L"VT_DISPLAY_DOUBLE_TRACE", trace_.wstring());
        options.environment.emplace_back(L"VT_DISPLAY_DOUBLE_MODES", modes);
        return options;
    }
    // Reads the file afresh on each call, and the record grows, so a later answer repeats the
    // earlier lines before the new ones.
    std::vector<std::string> Asked() const { return ReadLines(trace_); }

private:
    std::wstring key_;
    std::filesystem::path trace_;
};

int ScreenDepth() {
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return depth;
}

std::string Sibling(int depth) {
    // Swaps 32 and 24 and returns any other depth as it is.
    return std::to_string(depth == 32 ? 24 : depth == 24 ? 32 : depth);
}

TEST(WindowStatesE2E, DisplayModeIsAskedWithItsRetriesAndGivenBack) {
    const std::string depth = std::to_string(ScreenDepth());
    // Each case lists the exact calls in order. The first asks for 800x600 at 32 bits, is refused,
    // and gets 24. The second tries 800x600 at the screen's depth and its sibling, then 640x480 at
    // both, where only the last is accepted. In the third 16 and 15 bits are both refused, so
    // DirectDraw is released and the window covers the unchanged screen.
    const struct {
        const char* name;
        int fullScreenMode;
        std::string command; // the movie's full-screen argument; empty: full screen by message
        std::wstring modes;
        RECT bounds;
        std::vector<std::string> asked;
    } cases[] = {
        {"custom resolution, sibling depth",
         0,
         "800,600,32",
         L"800x600x24",
         {0, 0, 800, 600},
         {"create", "cooperative 17", "mode 800x600x32 refused", "mode 800x600x24 ok"}},
        {"settings' mode, fallback size",
         5,
         "",
         win32::Utf8ToWide("640x480x" + Sibling(ScreenDepth())),
         {0, 0, 640, 480},
         {"create", "cooperative 17", "mode 800x600x" + depth + " refused",
          "mode 800x600x" + Sibling(ScreenDepth()) + " refused", "mode 640x480x" + depth + " refused",
          "mode 640x480x" + Sibling(ScreenDepth()) + " ok"}},
        {"nothing fits: the screen as it is",
         0,
         "1024,768,16",
         L"",
         ScreenRect(),
         {"create", "cooperative 17", "mode 1024x768x16 refused", "mode 1024x768x15 refused", "cooperative 8",
          "release"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PackRequest request = Request("Display");
        request.settings.SetByName("FullScreenMode", c.fullScreenMode);
        // An opaque player: a shaped window in full screen covers its monitor with each frame, and
        // the display double leaves the monitor as it was.
        request.settings.SetByName("OpaquePlayer", 1);
        Projector projector(request, UniqueExeName(L"vtstate-mode"));
        // Stands before the engine so that the library and the override are in place when the
        // process starts.
        const DisplayDouble display(projector);
        Engine engine("Display", display.Options(projector, c.modes));
        ASSERT_TRUE(engine.Ready(projector));
        // Taken before full screen, as the place the window must return to.
        const RECT before = WindowRect(engine.window);
        if (c.command.empty())
            SendMessageW(engine.window, kFullScreenMessage, 1, 0);
        else
            EXPECT_EQ(SendMovieCommand(engine.window, 1, "fullscreen", c.command), 1);
        EXPECT_TRUE(WaitUntil([&] { return SameRect(WindowRect(engine.window), c.bounds); }, kEngineTimeout))
            << Describe(WindowRect(engine.window));
        // The window reaches its bounds after the mode has been settled, so the record is complete
        // up to this point.
        EXPECT_EQ(display.Asked(), c.asked);

        SendMessageW(engine.window, kFullScreenMessage, 0, 0);
        EXPECT_TRUE(SameRect(WindowRect(engine.window), before)) << Describe(WindowRect(engine.window));
        std::vector<std::string> all = c.asked;
        // A record that already ends in "release" belongs to the case where no mode fitted, and
        // leaving full screen must add nothing. Otherwise leaving adds three lines: the mode
        // restored, the cooperative level set to 8, and the release.
        if (c.asked.back() == "release") {
            EXPECT_EQ(display.Asked(), all) << "a display never changed is not given back";
        } else {
            all.insert(all.end(), {"restore", "cooperative 8", "release"});
            EXPECT_EQ(display.Asked(), all);
        }
        EXPECT_EQ(CloseAndWait(engine.process, engine.window), 0u);
    }
}

TEST(WindowStatesE2E, DockingSnapsWithinTwentyPixelsAndFloatsAtTwentyFive) {
    swf::ActionWriter setup;
    // Names the movie variable that the engine sets when the docking state changes; it appears in
    // the trace as "setvar", the name and the value.
    setup.FsCommand("setdocknotification", "dock");
    PackRequest request = Request("Dock", setup);
    request.settings.SetByName("DockTop", 1);
    request.settings.SetByName("DockSize", 100);
    Projector projector(request, UniqueExeName(L"vtstate-dock"));
    Engine engine(projector, "Dock");
    ASSERT_TRUE(engine.Ready(projector));
    // The work area leaves out the taskbar, and docking is measured from its edges and not from
    // those of the screen.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT start = WindowRect(engine.window);
    const int width = start.right - start.left;
    const int height = start.bottom - start.top;

    // What a move by the user ends with: the system's move loop entered and left.
    const auto moveTo = [&](int top) {
        SetWindowPos(engine.window, nullptr, 300, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(engine.window, WM_ENTERSIZEMOVE, 0, 0);
        SendMessageW(engine.window, WM_EXITSIZEMOVE, 0, 0);
    };
    // At 25 pixels from the top edge the window must keep the place and size it was given, and the
    // movie is told 5.
    moveTo(work.top + 25);
    EXPECT_TRUE(
        SameRect(WindowRect(engine.window), {300, work.top + 25, 300 + width, work.top + 25 + height}))
        << "floats: " << Describe(WindowRect(engine.window));
    EXPECT_TRUE(WaitForTrace(projector, "setvar\tdock\t5"));

    // At 10 pixels it snaps: the top goes to the edge, the width stretches over the work area and
    // the height becomes the DockSize of 100. The movie is told 1.
    moveTo(work.top + 10);
    const RECT docked = WindowRect(engine.window);
    EXPECT_EQ(docked.top, work.top);
    EXPECT_EQ(docked.bottom - docked.top, 100);
    EXPECT_EQ(docked.left, work.left);
    EXPECT_EQ(docked.right, work.right);
    EXPECT_TRUE(WaitForTrace(projector, "setvar\tdock\t1"));

    EXPECT_EQ(CloseAndWait(engine.process, engine.window), 0u);
    // Read after the exit, so values stored while closing count as well. The edge is the docked
    // one, while the floating top is still the 25-pixel position from the first move and not the
    // docked top.
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"FormEdge"), 1u);
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"Float_FormTop"),
              static_cast<DWORD>(work.top + 25));
}

bool Topmost(HWND window) {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

TEST(WindowStatesE2E, StayOnTopFollowsTheMenuItemAndTheCommands) {
    Projector projector(Request("On top"), UniqueExeName(L"vtstate-top"));
    Engine engine(projector, "On top");
    ASSERT_TRUE(engine.Ready(projector));
    ASSERT_FALSE(Topmost(engine.window));
    // The menu item flips the stored preference and applies it.
    SendMessageW(engine.window, WM_COMMAND, 135, 0);
    // The item is sent twice: the first time stores 1 and puts the window on top, the second
    // stores 0 and takes it off.
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"AlwaysOnTop"), 1u);
    EXPECT_TRUE(Topmost(engine.window));
    SendMessageW(engine.window, WM_COMMAND, 135, 0);
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, projector.PreferencesKey(), L"AlwaysOnTop"), 0u);
    EXPECT_FALSE(Topmost(engine.window));

    // The player behaviour puts the window on top by itself; the stay-on-top setter still takes it off.
    EXPECT_EQ(SendMovieCommand(engine.window, 1, "setplayerbehavior", "alwaysontop"), 1);
    EXPECT_TRUE(WaitUntil([&] { return Topmost(engine.window); }, kEngineTimeout));
    // The number goes up with every command, because the mailbox movie ignores one that equals the
    // last it ran.
    EXPECT_EQ(SendMovieCommand(engine.window, 2, "fas.win.ontop", "false"), 1);
    EXPECT_TRUE(WaitUntil([&] { return !Topmost(engine.window); }, kEngineTimeout));
    EXPECT_EQ(SendMovieCommand(engine.window, 3, "fas.win.ontop", "true"), 1);
    EXPECT_TRUE(WaitUntil([&] { return Topmost(engine.window); }, kEngineTimeout));
    EXPECT_EQ(CloseAndWait(engine.process, engine.window), 0u);
}

// Holds the left button down over a point for as long as it lives.
class LeftButton {
public:
    // The cursor moves first, since the press goes to whatever lies under it at that moment.
    explicit LeftButton(POINT at) {
        SetCursorPos(at.x, at.y);
        Send(MOUSEEVENTF_LEFTDOWN);
    }
    // Lets go even when a failed assertion leaves the test early; otherwise the button would stay
    // down for the whole desktop and upset later tests.
    ~LeftButton() { Release(); }
    void Release() {
        // Calling this again does nothing, so an explicit release followed by the destructor sends
        // a single button-up.
        if (down_) Send(MOUSEEVENTF_LEFTUP);
        down_ = false;
    }

private:
    void Send(DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
    }
    // True from the start because the constructor always presses.
    bool down_ = true;
};

// GetCapture sees only the calling thread's own capture, so the engine's thread is asked for its
// state instead. The size must be filled in for the call to work; if it fails, the zeroed
// structure gives null.
HWND CaptureOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndCapture;
}

TEST(WindowStatesE2E, DragMovesOnlyPastTheThresholdAndTellsTheMovie) {
    swf::ActionWriter setup;
    // The first command lets the window be dragged, and the second names the variable that reports
    // the drag, 1 when it begins and 0 when it ends.
    setup.FsCommand("quorlith.dragwindow", "true").FsCommand("setdragnotification", "drag");
    // An opaque player: the window is the whole rectangle, and moves at once.
    PackRequest request = Request("Drag", setup);
    request.settings.SetByName("OpaquePlayer", 1);
    Projector projector(request, UniqueExeName(L"vtstate-drag"));
    Engine engine(projector, "Drag");
    ASSERT_TRUE(engine.Ready(projector));
    SetForegroundWindow(engine.window);
    const RECT start = WindowRect(engine.window);
    const POINT anchor{start.left + 40, start.top + 40};
    // The window's drag timer, run at once (the running timer does the same, only later).
    const auto tick = [&] { SendMessageW(engine.window, WM_TIMER, 1231, 0); };

    // Created after the engine, so on an early exit the button comes up while the process is still
    // there.
    LeftButton button(anchor);
    // The press is input and arrives in its own time; the drag is armed once the window holds the
    // mouse capture.
    ASSERT_TRUE(WaitUntil([&] { return CaptureOf(engine.window) == engine.window; }, kEngineTimeout))
        << "the press did not arm a drag";
    // Seven pixels on both axes is still below the threshold: the window stays put and the movie
    // hears nothing.
    SetCursorPos(anchor.x + 7, anchor.y - 7);
    tick();
    EXPECT_TRUE(SameRect(WindowRect(engine.window), start))
        << "7 pixels: " << Describe(WindowRect(engine.window));
    EXPECT_EQ(ReadFileBytes(projector.TracePath()).value_or("").find("setvar\tdrag\t1"), std::string::npos);

    // Going far enough on one axis is sufficient, here 30 across. The window then moves by the
    // full offset, 30 and 8, with no threshold taken off.
    SetCursorPos(anchor.x + 30, anchor.y + 8);
    tick();
    // A shaped window moves with its next frame.
    const RECT moved{start.left + 30, start.top + 8, start.right + 30, start.bottom + 8};
    EXPECT_TRUE(WaitUntil([&] { return SameRect(WindowRect(engine.window), moved); }, kEngineTimeout))
        << Describe(WindowRect(engine.window));
    EXPECT_TRUE(WaitForTrace(projector, "setvar\tdrag\t1"));

    button.Release();
    // The button-up has to be handled first, or the tick would still find the drag going on.
    ASSERT_TRUE(WaitUntil([&] { return CaptureOf(engine.window) == nullptr; }, kEngineTimeout));
    tick();
    EXPECT_TRUE(WaitForTrace(projector, "setvar\tdrag\t0"));
    EXPECT_EQ(CloseAndWait(engine.process, engine.window), 0u);
}

// Both cases press the same keys and differ only in whether 20007 is in the list, so the list
// alone decides whether Ctrl+Q closes the engine.
TEST(WindowStatesE2E, ShortcutRunsOnlyWhenItsCommandNumberIsEnabled) {
    const struct {
        const char* name;
        std::vector<int> enabled;
        bool closes;
    } cases[] = {
        {"Ctrl+Q absent from the list", {20048}, false},
        {"Ctrl+Q in the list", {20048, 20007}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PackRequest request = Request("Shortcut");
        EnableShortcuts(request, c.enabled);
        Projector projector(request, UniqueExeName(L"vtstate-key"));
        Engine engine(projector, "Shortcut");
        ASSERT_TRUE(engine.Ready(projector));
        SendCtrlKey(engine.window, 'Q');
        if (c.closes) {
            // The engine has to end by itself with exit code 0; nothing here asks the window to
            // close.
            EXPECT_EQ(engine.process.WaitOrKill(kEngineTimeout), 0u);
        } else {
            // A close would have been posted while the key was handled: a message posted now is
            // handled after it, so the window minimizes only if it was not closed.
            PostMessageW(engine.window, WM_COMMAND, 142, 0);
            EXPECT_TRUE(WaitUntil([&] { return IsIconic(engine.window) != FALSE; }, kEngineTimeout));
            EXPECT_TRUE(engine.process.Running());
            EXPECT_EQ(CloseAndWait(engine.process, engine.window), 0u);
        }
    }
}

} // namespace
} // namespace vt::e2e
