/*
 * Tests switching a window to full screen and back, with a recorder that is both the window and
 * the display device. FullScreen saves bounds, style, show state and border on entering and puts
 * them back on leaving, while DisplayModeSwitch opens the device and tries modes when a change is
 * requested. Because both write into one list, the tests can check how window steps and display
 * steps interleave. State is carried from one Set to the next, so leaving is tested after entering
 * with the same object.
 */
#include "geometry_print.h"
#include "player/display/direct_draw_error.h"
#include "window/states/full_screen.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace vt {
namespace {

using Calls = std::vector<std::string>;

std::string Text(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A window with a caption and a sizing frame on a 1920 x 1080 monitor, and a display that takes the
// modes it is given; both record what full screen does in one list.
class Recorder : public FullScreenWindow, public DisplayModeDevice {
public:
    static constexpr std::uint32_t kStyle = 0x16CF0000u; // visible, caption, sizing frame, boxes

    Calls calls;
    Rect bounds{100, 80, 740, 560};
    std::uint32_t style = kStyle;
    WindowShowState state = WindowShowState::Normal;
    bool border = true;
    Rect screen{0, 0, 1920, 1080};
    // Modes the display accepts, as width, height and depth. Left empty, it refuses them all.
    std::set<std::tuple<int, int, int>> modes;
    bool failOpen = false;

    Rect Bounds() override { return bounds; }
    // Dropping the maximized state here is what makes the order matter: a show state restored
    // before the bounds would be lost again.
    void SetBounds(const Rect& r) override {
        calls.push_back("bounds " + Text(r));
        bounds = r;
        // Moving a window by hand takes it out of the maximized state.
        state = WindowShowState::Normal;
    }
    std::uint32_t Style() override { return style; }
    void SetStyle(std::uint32_t s) override {
        calls.push_back("style");
        style = s;
    }
    WindowShowState ShowState() override { return state; }
    void RestoreShowState(WindowShowState s) override {
        calls.push_back("state");
        state = s;
    }
    bool BorderActive() override { return border; }
    void SetBorderActive(bool active) override {
        calls.push_back(active ? "border on" : "border off");
        border = active;
    }
    void ShowCaptionItems(bool show) override { calls.push_back(show ? "caption shown" : "caption hidden"); }
    void EnsureWindowTimer() override { calls.push_back("timer"); }
    void EndPlayerActivation() override { calls.push_back("deactivate"); }
    void StartPlayerActivation() override { calls.push_back("activate"); }
    Rect SelectMonitorAgain() override {
        calls.push_back("monitor");
        return screen;
    }
    void FitPlayer(Size s) override {
        calls.push_back("fit " + std::to_string(s.width) + "x" + std::to_string(s.height));
    }
    void FitPlayerToBorder() override { calls.push_back("fit border"); }
    void SynchronisePlayer() override { calls.push_back("sync"); }

    // The call is recorded before the throw, so a failed attempt still shows in the list.
    void Open() override {
        calls.push_back("open");
        if (failOpen) throw EDirectDrawError(0x88760000u + 225);
    }
    std::int32_t CurrentDepth() override { return 32; }
    bool SetMode(const DisplayMode& m) override {
        calls.push_back("mode " + std::to_string(m.width) + "x" + std::to_string(m.height) + "x" +
                        std::to_string(m.depth));
        return modes.count({m.width, m.height, m.depth}) > 0;
    }
    void RestoreMode() override { calls.push_back("restore mode"); }
    void Close() noexcept override { calls.push_back("close"); }
    void ShowMessage(std::string_view text) override { calls.push_back("message " + std::string(text)); }
};

class FullScreenTest : public ::testing::Test {
protected:
    // The three members are built in this order, since modes refers to r and full refers to both.
    Recorder r;
    DisplayModeSwitch modes{r};
    FullScreen full{r, modes};
    // An empty request leaves the display mode alone: the lists of calls for it hold no "open" and
    // no "mode".
    const FullScreenModeRequest keepMode{};
};

TEST_F(FullScreenTest, EnteringAndLeavingRestoresEverythingSaved) {
    const struct {
        const char* name;
        WindowShowState state;
        bool border;
    } cases[] = {
        {"normal, skinned", WindowShowState::Normal, true},
        {"maximized, plain", WindowShowState::Maximized, false},
    };
    // The same FullScreen serves both cases, so the second one also shows that nothing saved by
    // the first is left over. The recorder's fields are set afresh each time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.state = c.state;
        r.border = c.border;
        r.style = Recorder::kStyle;
        r.bounds = {100, 80, 740, 560};

        EXPECT_EQ(full.Set(true, false, keepMode), std::nullopt);
        EXPECT_TRUE(full.Active());
        EXPECT_EQ(r.bounds, r.screen);
        // The bits 0x00C40000, caption and sizing frame, are cleared: 0x16CF0000 becomes
        // 0x160B0000. The visible bit 0x10000000 must stay, or the window would vanish.
        EXPECT_EQ(r.style, 0x160B0000u) << "caption and sizing frame gone, still visible";
        EXPECT_FALSE(r.border);

        full.Set(false, false, keepMode);
        EXPECT_FALSE(full.Active());
        EXPECT_EQ(r.bounds, (Rect{100, 80, 740, 560}));
        EXPECT_EQ(r.style, Recorder::kStyle);
        EXPECT_EQ(r.state, c.state);
        EXPECT_EQ(r.border, c.border);
    }
}

TEST_F(FullScreenTest, OrderOfTheSteps) {
    full.Set(true, false, keepMode);
    // The player is deactivated first and activated last, so it does not run while the window
    // changes. The bounds are set a second time after the player has been fitted.
    EXPECT_EQ(r.calls,
              (Calls{"deactivate", "timer", "border off", "caption hidden", "style", "monitor",
                     "bounds 0,0,1920,1080", "fit 1920x1080", "bounds 0,0,1920,1080", "sync", "activate"}));
    r.calls.clear();
    full.Set(false, false, keepMode);
    // The show state comes after the bounds, because setting bounds ends the maximized state. The
    // player is fitted once border and caption are back.
    EXPECT_EQ(r.calls, (Calls{"deactivate", "timer", "style", "bounds 100,80,740,560", "border on",
                              "caption shown", "state", "fit border", "sync", "activate"}));
}

TEST_F(FullScreenTest, TheWantedStateAgainDoesNothing) {
    // Entering twice must not save again, or the full screen bounds and style would replace the
    // ones to go back to.
    full.Set(false, false, keepMode);
    EXPECT_EQ(r.calls, Calls{});
    full.Set(true, false, keepMode);
    r.calls.clear();
    full.Set(true, false, keepMode);
    EXPECT_EQ(r.calls, Calls{});
}

TEST_F(FullScreenTest, AlwaysFullScreenCannotBeLeft) {
    // The second argument turns a request to leave into one to enter. Once active, the same
    // request finds the wanted state and does nothing.
    full.Set(false, true, keepMode);
    EXPECT_TRUE(full.Active()) << "asking to leave enters it";
    r.calls.clear();
    full.Set(false, true, keepMode);
    EXPECT_TRUE(full.Active());
    EXPECT_EQ(r.calls, Calls{});
}

TEST_F(FullScreenTest, ChangedDisplayModeSizesTheWindowToItAndIsRestored) {
    r.modes = {{800, 600, 24}};
    // The recorder takes only 24 bits, so the requested 32 are tried first and refused, then 24 is
    // tried and returned as the mode in use.
    const auto used = full.Set(true, false, {0xFFFFFFFFu, {800, 600, 32}});
    EXPECT_EQ(used, (DisplayMode{800, 600, 24}));
    EXPECT_TRUE(full.DisplayModeChanged());
    // The window gets the mode's 800 x 600, although the recorder's monitor still reports 1920 x
    // 1080. The mode is changed before the monitor is selected again.
    EXPECT_EQ(r.calls, (Calls{"deactivate", "timer", "border off", "caption hidden", "style", "open",
                              "mode 800x600x32", "mode 800x600x24", "monitor", "bounds 0,0,800,600", "sync",
                              "activate"}));
    r.calls.clear();
    full.Set(false, false, keepMode);
    // The display goes back to its own mode and is closed before the window is restored, so the
    // saved bounds apply to the old resolution.
    EXPECT_EQ(r.calls,
              (Calls{"deactivate", "timer", "restore mode", "close", "style", "bounds 100,80,740,560",
                     "border on", "caption shown", "state", "fit border", "sync", "activate"}));
    EXPECT_FALSE(full.DisplayModeChanged());
}

TEST_F(FullScreenTest, RefusedModeGoesFullScreenAtTheResolutionThereIs) {
    // The display opens but refuses what it is offered. Full screen is still entered, at the
    // monitor's size, and nullopt tells the caller that no mode was changed.
    EXPECT_EQ(full.Set(true, false, {4, {}}), std::nullopt);
    EXPECT_TRUE(full.Active());
    EXPECT_FALSE(full.DisplayModeChanged());
    EXPECT_EQ(r.bounds, r.screen);
}

TEST_F(FullScreenTest, DisplayThatCannotBeOpenedLeavesTheWindowUsable) {
    r.failOpen = true;
    // The exception from Open must not leave Set: the player is already deactivated by then, and
    // it would stay so. Instead a message is shown, the window covers the screen and "activate"
    // still comes last.
    EXPECT_EQ(full.Set(true, false, {4, {}}), std::nullopt);
    EXPECT_TRUE(full.Active());
    EXPECT_EQ(r.bounds, r.screen);
    EXPECT_NE(std::find(r.calls.begin(), r.calls.end(), "message DirectDraw Init failed"), r.calls.end());
    EXPECT_EQ(r.calls.back(), "activate");
    // Leaving after the failed opening still works from the saved bounds.
    full.Set(false, false, keepMode);
    EXPECT_EQ(r.bounds, (Rect{100, 80, 740, 560}));
}

} // namespace
} // namespace vt
