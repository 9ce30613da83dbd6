#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/projector.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

std::string Numbers(std::initializer_list<long> values) {
    std::string text;
    for (long v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

RECT WorkArea() {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

RECT Bounds(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

// The trace lines of the notices: movie variables set by the engine and keys given to the player.
std::vector<std::string> Notices(const std::filesystem::path& trace) {
    std::vector<std::string> notices;
    for (const std::string& line : ReadLines(trace))
        if (line.starts_with("setvar\t") || line.starts_with("key\t")) notices.push_back(line);
    return notices;
}

// Whether `part` appears in `lines` as one unbroken run.
bool Contains(const std::vector<std::string>& lines, const std::vector<std::string>& part) {
    return std::search(lines.begin(), lines.end(), part.begin(), part.end()) != lines.end();
}

std::string Show(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// A window of the test for the engine's window to stand on.
class Platform {
public:
    explicit Platform(const RECT& r) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = L"VtMovementPlatform";
        ::RegisterClassW(&wc);
        handle_ = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"platform",
                                    WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                    nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~Platform() {
        if (handle_) ::DestroyWindow(handle_);
    }
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    HWND Handle() const { return handle_; }

private:
    HWND handle_ = nullptr;
};

// Bouncing two pixels from the work area's right edge with steps of 5: the next step lands on the
// edge (2 right, 5 down) and the one after goes back (5 left, 5 down). The movie hears each move
// through its variables, with the key pressed around the move.
TEST(MovementE2E, BouncingIntoTheRightEdgeLandsOnItAndTurnsBack) {
    const RECT work = WorkArea();
    const long left = work.right - 200 - 2, top = work.top + 10;
    swf::ActionWriter actions;
    actions.FsCommand("setmovenotificationhorizontal", "h")
        .FsCommand("setmovenotificationvertical", "v")
        .FsCommand("setmovenotificationkey", "77")
        .FsCommand("quorlith.setrect", Numbers({left, top, left + 200, top + 120}))
        .FsCommand("setmovement", "bouncing,5");
    Projector projector(FreeRequest("Bounce", MovieRunning(actions)), UniqueExeName(L"vtmove-bounce"));
    const std::vector<std::string> expected{"setvar\th\t2",  "setvar\tv\t5", "key\tdown\t77", "key\tup\t77",
                                            "setvar\th\t-5", "setvar\tv\t5", "key\tdown\t77", "key\tup\t77"};
    std::vector<std::string> notices;
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine& engine) {
        EXPECT_TRUE(WaitUntil(
            [&] {
                notices = Notices(engine.trace);
                return Contains(notices, expected);
            },
            kEngineTimeout))
            << Show(notices);
        // It keeps bouncing inside the work area.
        const RECT r = Bounds(engine.window);
        EXPECT_LE(r.right, work.right);
        EXPECT_GE(r.left, work.left);
    });
    EXPECT_TRUE(run.movieDone);
    EXPECT_EQ(run.exitCode, 0u);
}

// At random the window jitters by up to 12 pixels a step, never leaving the work area: from its
// top-left corner the moves add up to no less than nothing on either axis.
TEST(MovementE2E, RandomStepsAreSmallAndStayInTheWorkArea) {
    const RECT work = WorkArea();
    swf::ActionWriter actions;
    actions.FsCommand("setmovenotificationhorizontal", "h")
        .FsCommand("setmovenotificationvertical", "v")
        .FsCommand("quorlith.setrect", Numbers({work.left, work.top, work.left + 200, work.top + 120}))
        .FsCommand("setmovement", "random");
    Projector projector(FreeRequest("Random", MovieRunning(actions)), UniqueExeName(L"vtmove-random"));
    std::vector<long> dx, dy;
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine& engine) {
        EXPECT_TRUE(WaitUntil(
            [&] {
                dx.clear();
                dy.clear();
                for (const std::string& line : Notices(engine.trace)) {
                    if (line.starts_with("setvar\th\t")) dx.push_back(std::stol(line.substr(9)));
                    if (line.starts_with("setvar\tv\t")) dy.push_back(std::stol(line.substr(9)));
                }
                return dx.size() >= 20;
            },
            kEngineTimeout));
    });
    EXPECT_TRUE(run.movieDone);
    long x = 0, y = 0;
    bool moved = false;
    for (std::size_t i = 0; i < dx.size() && i < dy.size(); ++i) {
        EXPECT_LE(std::labs(dx[i]), 12);
        EXPECT_LE(std::labs(dy[i]), 12);
        x += dx[i];
        y += dy[i];
        EXPECT_GE(x, 0) << "step " << i;
        EXPECT_GE(y, 0) << "step " << i;
        moved = moved || dx[i] != 0 || dy[i] != 0;
    }
    EXPECT_TRUE(moved);
}

// At speed 10 the window's centre goes onto the pointer in one step, wherever the pointer goes.
TEST(MovementE2E, FollowingTheMouseKeepsTheWindowsCentreOnThePointer) {
    swf::ActionWriter actions;
    actions.FsCommand("quorlith.setrect", "100,100,300,220")
        .FsCommand("setmovement", "followthemousecursor,10");
    Projector projector(FreeRequest("Follow", MovieRunning(actions)), UniqueExeName(L"vtmove-follow"));
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine& engine) {
        for (const POINT pointer : {POINT{640, 500}, POINT{300, 700}}) {
            ::SetCursorPos(pointer.x, pointer.y);
            RECT r{};
            EXPECT_TRUE(WaitUntil(
                [&] {
                    r = Bounds(engine.window);
                    return r.left == pointer.x - 100 && r.top == pointer.y - 60;
                },
                kEngineTimeout))
                << "the window is at " << r.left << "," << r.top << " for the pointer at " << pointer.x << ","
                << pointer.y;
            EXPECT_EQ(r.right - r.left, 200);
            EXPECT_EQ(r.bottom - r.top, 120);
        }
    });
    EXPECT_TRUE(run.movieDone);
    EXPECT_EQ(run.exitCode, 0u);
}

// Above another window the engine's window falls onto its top edge and then walks along it.
TEST(MovementE2E, AWindowWalkingOnAnotherWindowStaysOnItsTopEdge) {
    const Platform platform({300, 700, 1100, 760});
    ASSERT_TRUE(platform.Handle());
    swf::ActionWriter actions;
    actions.FsCommand("quorlith.setrect", "600,150,800,250")
        .FsCommand("setmovement", "ontopofotherwindows,0");
    Projector projector(FreeRequest("Walk", MovieRunning(actions)), UniqueExeName(L"vtmove-walk"));
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine& engine) {
        RECT r{};
        ASSERT_TRUE(WaitUntil(
            [&] {
                r = Bounds(engine.window);
                return r.bottom == 700;
            },
            kEngineTimeout))
            << "the window stopped at " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        // It walks along the edge a pixel a step, its bottom on the platform's top all the way.
        const long startLeft = r.left;
        long leftEdge = 0;
        EXPECT_TRUE(WaitUntil(
            [&] {
                r = Bounds(engine.window);
                if (r.bottom != 700) ++leftEdge;
                return std::labs(r.left - startLeft) >= 10;
            },
            kEngineTimeout))
            << "the window does not walk";
        EXPECT_EQ(leftEdge, 0) << "the window left the platform's top edge";
    });
    EXPECT_TRUE(run.movieDone);
    EXPECT_EQ(run.exitCode, 0u);
}

// A new player size reaches the movie in twips, the key pressed before the resize and released after.
TEST(MovementE2E, TheMovieHearsTheNewPlayerSizeInTwipsAroundTheResize) {
    swf::ActionWriter actions;
    actions.FsCommand("setwidthnotification", "w")
        .FsCommand("setheightnotification", "h")
        .FsCommand("setresizenotificationkey", "82")
        .FsCommand("quorlith.setsize", "400,300");
    // Without a frame the player area is the whole window: 400 x 300 pixels are 8000 x 6000 twips.
    PackRequest request = FreeRequest("Resize", MovieRunning(actions));
    request.settings.SetByName("NoWindowFrame", 1);
    Projector projector(request, UniqueExeName(L"vtmove-resize"));
    const EngineRun run = RunUntilDone(projector);
    EXPECT_TRUE(run.movieDone);
    std::vector<std::string> notices;
    for (const std::string& line : run.trace)
        if (line.starts_with("setvar\t") || line.starts_with("key\t")) notices.push_back(line);
    EXPECT_TRUE(Contains(notices, {"setvar\tw\t8000", "setvar\th\t6000", "key\tdown\t82", "key\tup\t82"}))
        << Show(notices);
}

} // namespace
} // namespace vt::e2e
