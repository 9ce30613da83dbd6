// Messages another process sends the engine's main window: forged, random and lying ones. The engine
// stays alive, answers, and acts only on what it set up itself.

#include "tests/win/engine/engine_run.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/window_finder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

// The visible top-level windows of the process other than its main window.
std::vector<std::wstring> OtherVisibleWindows(const Process& process, HWND main) {
    std::vector<std::wstring> others;
    for (const WindowInfo& window : TopLevelWindows(process.Id()))
        if (window.visible && window.handle != main) others.push_back(window.className);
    return others;
}

// Posted messages are taken in order: once a minimise posted after them has acted, they were handled.
bool PostedMessagesHandled(HWND window) {
    ::PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return WaitUntil([&] { return ::IsIconic(window) != FALSE; }, kEngineTimeout);
}

TEST(EngineForgedMessages, TimerTicksTheEngineDidNotStartDoNothing) {
    Projector projector(FreeRequest("Forged timer", MovieRunning(swf::ActionWriter())));
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Forged timer");
    ASSERT_TRUE(window);

    // 1 is the configuration start's timer, which opens the setup dialog and, closing it, the engine;
    // the others are timers of the engine that run only in some states, and ids nobody uses.
    for (WPARAM id : {WPARAM{1}, WPARAM{2}, WPARAM{20}, WPARAM{100}, WPARAM{0xFFFF}}) {
        ::PostMessageW(window->handle, WM_TIMER, id, 0);
        DWORD_PTR result = 0;
        EXPECT_TRUE(::SendMessageTimeoutW(window->handle, WM_TIMER, id, 0, SMTO_NORMAL, 10000, &result))
            << "timer " << id;
    }
    ASSERT_TRUE(PostedMessagesHandled(window->handle));
    EXPECT_TRUE(process.Running());
    EXPECT_TRUE(OtherVisibleWindows(process, window->handle).empty()) << "a forged tick opened a window";
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

} // namespace
} // namespace vt::e2e
