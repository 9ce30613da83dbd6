/*
 * A test window logs what reaches it, and the tests check how messages travel from Windows through
 * its handler table and back as results. They also cover the shared lifetime of object and window,
 * the timer, the message pumps and the GDI wrappers. Sent messages are handled at once, while
 * posted messages and timer ticks arrive only when a test pumps. The quit message is the one piece
 * of state that outlasts a pump: it stays pending until RunMessageLoop consumes it.
 */
#include "ui/gdi_object.h"
#include "ui/message_loop.h"
#include "ui/timer.h"
#include "ui/window.h"

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>
#include <windows.h>

namespace vt::ui {
namespace {

constexpr UINT kAsk = WM_APP + 1;
constexpr UINT kThrow = WM_APP + 2;
constexpr UINT kPassOn = WM_APP + 3;
constexpr UINT_PTR kTimerId = 1231;

class TestWindow : public Window {
public:
    // Destroys the window while this is still a TestWindow. In the base destructor virtual calls
    // would no longer reach HandleMessage here, and the members that OnDestroy writes to would be
    // gone.
    ~TestWindow() override { Destroy(); }

    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        // The kAsk message is listed twice on purpose: the table is searched in order, so the
        // second entry must never run.
        static constexpr MessageEntry<TestWindow> kMessages[] = {
            {WM_CREATE, &TestWindow::OnCreate},  {kAsk, &TestWindow::OnAsk},
            {kThrow, &TestWindow::OnThrow},      {kPassOn, &TestWindow::OnPassOn},
            {WM_TIMER, &TestWindow::OnTimer},    {WM_DESTROY, &TestWindow::OnDestroy},
            {kAsk, &TestWindow::OnNeverReached},
        };
        return DispatchMessageTable(*this, kMessages, message, wParam, lParam, result);
    }

    std::vector<UINT> seen;
    std::vector<std::pair<WPARAM, LPARAM>> asked;
    int ticks = 0;
    int exceptions = 0;
    HWND handleAtCreate = nullptr;
    bool destroyed = false;

private:
    LRESULT OnCreate(UINT message, WPARAM, LPARAM) {
        seen.push_back(message);
        // WM_CREATE arrives before the creating call has returned, so this records whether the
        // object already knows its handle by then.
        handleAtCreate = Handle();
        return 0;
    }
    LRESULT OnAsk(UINT, WPARAM wParam, LPARAM lParam) {
        asked.emplace_back(wParam, lParam);
        return static_cast<LRESULT>(wParam + static_cast<WPARAM>(lParam));
    }
    LRESULT OnThrow(UINT, WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    // Adds to the default answer rather than replacing it.
    LRESULT OnPassOn(UINT, WPARAM, LPARAM) { return DefaultProcedure(WM_GETTEXTLENGTH, 0, 0) + 1000; }
    LRESULT OnTimer(UINT, WPARAM wParam, LPARAM) {
        if (wParam == kTimerId) ++ticks;
        return 0;
    }
    LRESULT OnDestroy(UINT message, WPARAM, LPARAM) {
        seen.push_back(message);
        destroyed = true;
        return 0;
    }
    // Returns a value that no test expects from kAsk, so a search that picked the later entry
    // would show up at once.
    LRESULT OnNeverReached(UINT, WPARAM, LPARAM) { return -1; }
    // Called when a handler throws. The exception must not travel on into the Windows code that
    // called the window procedure, hence noexcept.
    void OnHandlerException() noexcept override { ++exceptions; }
};

class UiWindowTest : public ::testing::Test {
protected:
    WindowClass windowClass{L"VtUiTestWindow"};
};

TEST_F(UiWindowTest, DispatchesThroughTheTable) {
    TestWindow window;
    window.Create(windowClass, L"Caption", WS_OVERLAPPEDWINDOW);
    ASSERT_TRUE(window.Handle());
    EXPECT_EQ(window.handleAtCreate, window.Handle());
    EXPECT_EQ(window.seen, std::vector<UINT>{WM_CREATE});
    EXPECT_EQ(Window::FromHandle(window.Handle()), &window);
    // A window that no Window object owns gives null rather than a stray pointer.
    EXPECT_EQ(Window::FromHandle(GetDesktopWindow()), nullptr);

    // The first entry naming a message wins; parameters arrive as sent.
    EXPECT_EQ(SendMessageW(window.Handle(), kAsk, 40, 2), 42);
    EXPECT_EQ(window.asked, (std::vector<std::pair<WPARAM, LPARAM>>{{40, 2}}));
    // What no entry names gets the default answer.
    wchar_t text[32];
    // WM_GETTEXT returns the characters copied without the terminator, 7 for "Caption". The
    // kPassOn message then adds 1000 to the same default length.
    EXPECT_EQ(SendMessageW(window.Handle(), WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text)), 7);
    EXPECT_STREQ(text, L"Caption");
    EXPECT_EQ(SendMessageW(window.Handle(), kPassOn, 0, 0), 1007);
}

TEST_F(UiWindowTest, ExceptionsStopAtTheWindowProcedure) {
    TestWindow window;
    window.Create(windowClass, L"", WS_POPUP);
    // The sender still gets an answer, 0, when the handler throws.
    EXPECT_EQ(SendMessageW(window.Handle(), kThrow, 0, 0), 0);
    EXPECT_EQ(window.exceptions, 1);
    EXPECT_EQ(SendMessageW(window.Handle(), kAsk, 1, 1), 2); // still answering
}

TEST_F(UiWindowTest, TheObjectAndItsWindowEndTogether) {
    HWND handle = nullptr;
    {
        TestWindow window;
        window.Create(windowClass, L"", WS_POPUP);
        handle = window.Handle();
        // An object holds at most one window. The second Create throws and leaves the first window
        // for the destructor to destroy.
        EXPECT_THROW(window.Create(windowClass, L"", WS_POPUP), std::runtime_error);
    }
    EXPECT_FALSE(IsWindow(handle));

    TestWindow window;
    window.Create(windowClass, L"", WS_POPUP);
    handle = window.Handle();
    DestroyWindow(handle); // destroyed from outside: the object lets go of the handle
    EXPECT_TRUE(window.destroyed);
    EXPECT_EQ(window.Handle(), nullptr);
    // One creation and one destruction are logged, so the outside DestroyWindow was seen exactly
    // once.
    EXPECT_EQ(window.seen, (std::vector<UINT>{WM_CREATE, WM_DESTROY}));
    window.Create(windowClass, L"again", WS_POPUP); // and can have a new window
    EXPECT_TRUE(IsWindow(window.Handle()));
}

TEST_F(UiWindowTest, TimerTicksUntilStopped) {
    TestWindow window;
    window.Create(windowClass, L"", WS_POPUP);
    {
        Timer timer(window.Handle(), kTimerId);
        ASSERT_TRUE(timer.Start(10));
        EXPECT_TRUE(timer.Running());
        // Timer messages come late on a busy machine, so the test waits for three ticks, not for a
        // fixed time. The 20 seconds only stop a dead timer from hanging the run.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (window.ticks < 3 && std::chrono::steady_clock::now() < deadline)
            PumpMessagesFor(std::chrono::milliseconds(20));
        EXPECT_GE(window.ticks, 3);
    }                                               // the timer goes with its owner
    PumpMessagesFor(std::chrono::milliseconds(50)); // a tick already queued may still arrive
    // Counted only after the queue has drained, so a late tick isn't taken for a timer that is
    // still running.
    int ticks = window.ticks;
    PumpMessagesFor(std::chrono::milliseconds(200));
    EXPECT_EQ(window.ticks, ticks);
}

TEST_F(UiWindowTest, NestedPumpsLeaveTheQuitMessageToTheLoop) {
    TestWindow window;
    window.Create(windowClass, L"", WS_POPUP);
    PostMessageW(window.Handle(), kAsk, 1, 2);
    EXPECT_TRUE(ProcessPendingMessages());
    EXPECT_EQ(window.asked.size(), 1u);

    // Windows hands out the quit message only once the posted messages are gone, so the kAsk
    // message is still handled before the pump stops.
    PostMessageW(window.Handle(), kAsk, 3, 4);
    PostQuitMessage(7);
    EXPECT_FALSE(PumpMessagesFor(std::chrono::seconds(30))); // returns at the quit, not after 30 s
    EXPECT_EQ(window.asked.size(), 2u);
    EXPECT_FALSE(ProcessPendingMessages()); // still there for the next pump
    EXPECT_EQ(RunMessageLoop(), 7);         // and the loop ends with its code
    // The loop has used up the quit message, so pumping reports true again.
    EXPECT_TRUE(ProcessPendingMessages());
}

TEST(UiResources, SelectionIsRestoredAndObjectsDeleted) {
    WindowDC screen(nullptr);
    ASSERT_TRUE(screen);
    MemoryDC dc(screen.Get());
    ASSERT_TRUE(dc);
    // A new memory context already holds a stock bitmap, and that is what has to be back once the
    // block ends.
    HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_BITMAP);
    HBITMAP raw = nullptr;
    {
        UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), 8, 8));
        raw = bitmap.Get();
        ASSERT_TRUE(bitmap);
        SelectionRestorer selected(dc.Get(), bitmap.Get());
        EXPECT_TRUE(selected);
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), bitmap.Get());
    } // the restorer goes first, so the bitmap is no longer selected when it is deleted
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BITMAP), original);
    // GetObjectType gives 0 for a handle that no longer names an object, which shows that the
    // bitmap was really deleted.
    EXPECT_EQ(GetObjectType(raw), 0u);
}

} // namespace
} // namespace vt::ui
