/*
 * Drives AppBarDocking through its two interfaces, the shell and the window, both played by one
 * recorder so that their calls form a single ordered list. The tests set up the allowed edges,
 * then set an edge, run a drag or deliver a shell notification, and compare the calls and the
 * resulting edges. Docking keeps state between calls, such as the wanted edge, the edge in use and
 * the floating rectangle, so many tests clear the list after the setup and look only at what
 * follows.
 */
#include "geometry_print.h"
#include "window/states/app_bar_docking.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vt {
namespace {

// Edges in the order left, top, right, bottom, not a position and a size; expected strings are
// read the same way.
std::string Text(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Records what docking tells the shell and the window, in one list; the shell gives the task bar at
// the bottom of the screen its 40 pixels.
class Recorder : public AppBarShell, public DockWindow {
public:
    std::vector<std::string> calls;
    Rect bounds{500, 300, 800, 500};
    Rect work{0, 0, 1920, 1040};
    Rect screen{0, 0, 1920, 1080};
    bool shellInUse = true;
    bool destroying = false;
    std::function<void()> onSetBounds;

    void Register() override { calls.push_back("register"); }
    void Remove() override { calls.push_back("remove"); }
    // Cuts the proposal at 1040, where the task bar begins, so a bar proposed down to 1080 comes
    // back ending at 1040.
    Rect QueryPos(std::int32_t edge, const Rect& proposed) override {
        calls.push_back("query " + std::to_string(edge) + " " + Text(proposed));
        Rect r = proposed;
        if (r.bottom > 1040) r.bottom = 1040;
        return r;
    }
    Rect SetPos(std::int32_t edge, const Rect& proposed) override {
        calls.push_back("setpos " + std::to_string(edge) + " " + Text(proposed));
        return proposed;
    }

    Rect Bounds() override { return bounds; }
    // The new bounds are stored before the hook runs, so code called from the hook already sees
    // the window in its new place.
    void SetBounds(const Rect& r) override {
        calls.push_back("bounds " + Text(r));
        bounds = r;
        if (onSetBounds) onSetBounds();
    }
    Rect WorkArea() override { return work; }
    Rect Screen() override { return screen; }
    Size AllMonitors() override { return {1920, 1080}; }
    bool ShellInUse() override { return shellInUse; }
    bool Destroying() override { return destroying; }
    // The change must run inside this call, between the two entries; without it the edge would be
    // announced but not taken. What docking does meanwhile is recorded between "announce" and
    // "announced".
    void AnnounceEdge(std::int32_t edge, const std::function<void()>& change) override {
        calls.push_back("announce " + std::to_string(edge));
        change();
        calls.push_back("announced");
    }
};

using Calls = std::vector<std::string>;

class AppBarDockingTest : public ::testing::Test {
protected:
    // Declared before docking, which takes it as both shell and window: members are built in the
    // order of their declaration.
    Recorder r;
    AppBarDocking docking{r, r};

    // Leaves a registered bar with no edge in use yet and the floating rectangle 500,300,800,500.
    // Clearing the list drops the "register" entry.
    void SetUpTopAndFloating() {
        docking.SetUp({.top = true}, 100);
        docking.SetFloating(r.bounds);
        r.calls.clear();
    }
};

TEST_F(AppBarDockingTest, NothingWithoutASwitch) {
    docking.SetUp({}, 100);
    docking.SetEdge(kEdgeTop);
    docking.EndOfMove(true);
    EXPECT_FALSE(docking.Enabled());
    EXPECT_EQ(r.calls, Calls{});
}

TEST_F(AppBarDockingTest, SetUpRegistersFloatingWanted) {
    docking.SetUp({.left = true, .right = true}, 120);
    EXPECT_TRUE(docking.Enabled());
    EXPECT_EQ(r.calls, Calls{"register"});
    // Wanting to float is not the same as floating: no edge is in use until SetEdge or the end of
    // a move takes one.
    EXPECT_EQ(docking.WantedEdge(), kEdgeFloating);
    EXPECT_EQ(docking.EdgeInUse(), kEdgeNone);
    EXPECT_EQ(docking.PlacementEdge(), kEdgeFloating);
    EXPECT_EQ(docking.DockedSize(), (Size{120, 120}));
}

TEST_F(AppBarDockingTest, DockingAtTheTopTellsTheShellAndTheMovie) {
    SetUpTopAndFloating();
    docking.SetEdge(kEdgeTop);
    // The place is first given up by reporting the window's bounds as floating (5), then the full
    // area is queried for the top (1), and the answer is cut to the thickness of 100 from the
    // setup.
    EXPECT_EQ(r.calls, (Calls{"announce 1", "setpos 5 500,300,800,500", "query 1 0,0,1920,1040",
                              "setpos 1 0,0,1920,100", "bounds 0,0,1920,100", "announced"}));
    EXPECT_EQ(docking.EdgeInUse(), kEdgeTop);
    EXPECT_EQ(docking.DockedEdge(), kEdgeTop);

    // The same edge again (the shell moved things): the place is taken again, the movie is not told.
    r.calls.clear();
    // The work area now starts below the bar itself. The query still begins at 0, since the bar's
    // own side is taken from the screen; otherwise the bar would move down by its height on each
    // notification.
    r.work = {0, 100, 1920, 1040};
    docking.OnShellNotification(1, false);
    EXPECT_EQ(r.calls, (Calls{"setpos 5 0,0,1920,100", "query 1 0,0,1920,1040", "setpos 1 0,0,1920,100",
                              "bounds 0,0,1920,100"}));
}

TEST_F(AppBarDockingTest, MoveEndsDockedWithinTwentyPixelsAndFloatsAtTwentyFive) {
    SetUpTopAndFloating();
    // The top is 10 pixels from the edge, inside the range of 20, so the move ends docked.
    r.bounds = {600, 10, 900, 210};
    docking.EndOfMove(false);
    EXPECT_EQ(docking.EdgeInUse(), kEdgeTop);
    EXPECT_EQ(r.bounds, (Rect{0, 0, 1920, 100}));

    // Picked up again by the system's move loop: the bar floats at its old size under the pointer.
    docking.OnEnterSizeMove();
    EXPECT_EQ(docking.WantedEdge(), kEdgeTop);
    // The floating size of 300 x 200 is centred on the pointer and put 5 pixels above it: 1000 -
    // 150 = 850 and 50 - 5 = 45.
    EXPECT_EQ(docking.OnMoving({1000, 50}), (Rect{850, 45, 1150, 245}));
    EXPECT_EQ(docking.OnMoving({1000, 60}), std::nullopt) << "once per drag";
    r.calls.clear();
    r.bounds = {850, 25, 1150, 225};
    docking.EndOfMove(true);
    EXPECT_EQ(docking.EdgeInUse(), kEdgeFloating);
    EXPECT_EQ(docking.Floating(), (Rect{850, 25, 1150, 225}));
    // No "bounds" entry: the window already lies where the drag left it, and only the shell has to
    // be told.
    EXPECT_EQ(r.calls, (Calls{"announce 5", "setpos 5 850,25,1150,225", "announced"}));
}

TEST_F(AppBarDockingTest, FloatingBarOnlyMovesItsFloatingRectangle) {
    SetUpTopAndFloating();
    docking.OnEnterSizeMove();
    EXPECT_EQ(docking.OnMoving({0, 0}), std::nullopt) << "a bar that is not docked keeps its rectangle";
    r.bounds = {100, 100, 400, 350};
    docking.EndOfMove(true);
    EXPECT_EQ(docking.Floating(), (Rect{100, 100, 400, 350}));
    EXPECT_EQ(docking.PlacementEdge(), kEdgeFloating);
}

TEST_F(AppBarDockingTest, EndOfTheMoveLoopLimitsTheSize) {
    SetUpTopAndFloating();
    docking.OnEnterSizeMove();
    // 30 x 10 is below the smallest size and grows to 70 x 40 with the top left corner kept. The
    // correction comes before the floating rectangle is saved.
    r.bounds = {100, 100, 130, 110};
    docking.EndOfMove(true);
    EXPECT_EQ(r.calls.front(), "bounds 100,100,170,140");
    EXPECT_EQ(docking.Floating(), (Rect{100, 100, 170, 140}));
}

TEST_F(AppBarDockingTest, WithoutTheShellTheWholeScreenIsTheArea) {
    r.shellInUse = false;
    docking.SetUp({.bottom = true}, 50);
    docking.SetEdge(kEdgeBottom);
    docking.SetEdge(kEdgeNone);
    // Without the shell there is no registering, query or setpos. The bar takes its 50 pixels from
    // the screen's bottom at 1080, not from the work area's at 1040.
    EXPECT_EQ(r.calls,
              (Calls{"announce 3", "bounds 0,1030,1920,1080", "announced", "announce 4", "announced"}));
}

TEST_F(AppBarDockingTest, AShellLeftRegistersAgainBeforeTakingAPlace) {
    r.shellInUse = false;
    docking.SetUp({.top = true}, 100);
    r.shellInUse = true;
    docking.SetEdge(kEdgeFloating);
    docking.SetEdge(kEdgeNone);
    docking.SetEdge(kEdgeFloating);
    // SetUp could not register, so the first SetEdge does. Taking no edge removes the bar, and the
    // next edge has to register again. The rectangle is all zeros because no floating one was set.
    EXPECT_EQ(r.calls,
              (Calls{"announce 5", "register", "setpos 5 0,0,0,0", "announced", "announce 4", "remove",
                     "announced", "announce 5", "register", "setpos 5 0,0,0,0", "announced"}));
}

TEST_F(AppBarDockingTest, ShellNotificationsWaitForDrags) {
    SetUpTopAndFloating();
    docking.SetEdge(kEdgeFloating);
    r.calls.clear();
    // A true second argument holds a notification back, and so does the move loop until EndOfMove.
    // Afterwards the same notification takes the place again.
    docking.OnShellNotification(1, true);
    docking.OnEnterSizeMove();
    docking.OnShellNotification(1, false);
    docking.OnShellNotification(2, false);
    EXPECT_EQ(r.calls, Calls{});
    docking.EndOfMove(true);
    r.calls.clear();
    docking.OnShellNotification(1, false);
    EXPECT_EQ(r.calls, Calls{"setpos 5 500,300,800,500"});
}

TEST_F(AppBarDockingTest, NotificationOfABarWithoutAnEdgeKeepsItRegistered) {
    SetUpTopAndFloating();
    // With no edge in use there is no place to take again, and the bar must not be removed either.
    docking.OnShellNotification(1, false);
    EXPECT_EQ(r.calls, Calls{});
}

TEST_F(AppBarDockingTest, SettingAnEdgeIsNotReentered) {
    SetUpTopAndFloating();
    int nested = 0;
    // Calls SetEdge from inside a running SetEdge. The inner call has to be ignored, or the bar
    // would end up floating while the outer call is still docking it.
    r.onSetBounds = [&] {
        ++nested;
        docking.SetEdge(kEdgeFloating);
    };
    docking.SetEdge(kEdgeTop);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(docking.EdgeInUse(), kEdgeTop);
}

TEST_F(AppBarDockingTest, RemovedQuietlyWhenTheWindowGoes) {
    SetUpTopAndFloating();
    docking.SetEdge(kEdgeTop);
    r.calls.clear();
    r.destroying = true;
    // With the window being destroyed, only the shell is told. The missing "announce" shows that
    // the movie hears nothing.
    docking.Remove();
    EXPECT_EQ(r.calls, Calls{"remove"});
    EXPECT_EQ(docking.EdgeInUse(), kEdgeNone);
}

TEST_F(AppBarDockingTest, EdgesOutsideTheShellsNumbersAreIgnored) {
    SetUpTopAndFloating();
    docking.SetEdge(6);
    docking.SetEdge(-1);
    EXPECT_EQ(r.calls, Calls{});
}

} // namespace
} // namespace vt
