/*
 * Checks what one timer tick does and in which order: hover first, then dialogs, then the
 * joystick. Ticker holds the duties with their window, commands, recorded joysticks and output,
 * and the window writes into the same lines as the joystick so that the order shows. The duties
 * keep state from tick to tick, so the number of ticks already taken decides whether dialogs are
 * looked at.
 */
#include "commands/command_state.h"
#include "commands/notify/joystick_keys.h"
#include "commands/notify/polling_duties.h"
#include "config/engine_settings.h"
#include "tests/native/notify/recorded_joysticks.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vt {
namespace {

using testing::At;
using testing::RecordedJoysticks;
using testing::RecordingOutput;

// The window's side of the ticks, written into the same lines as the joystick's effects.
class Window : public PollingWindow {
public:
    explicit Window(RecordingOutput& output) : output_(output) {}
    bool destroying = false;
    std::size_t windows = 1;
    bool Destroying() override { return destroying; }
    void EndHoverWhenLeft() override { output_.lines.push_back("hover"); }
    std::size_t CountWindows() override { return windows; }
    void CentreNewDialogs() override { output_.lines.push_back("centre"); }

private:
    RecordingOutput& output_;
};

struct Ticker {
    CommandState commands;
    RecordedJoysticks joysticks;
    RecordingOutput output;
    // The window writes into the output by reference, so a copied Ticker would still write into
    // the lines of the first one.
    Window window{output};
    PollingDuties duties;

    std::vector<std::string> Tick() {
        // Cleared first, so the result holds the effects of this tick alone.
        output.lines.clear();
        duties.Tick(window, commands, joysticks, output);
        return output.lines;
    }
};

TEST(PollingDuties, HoverThenDialogsThenTheJoystickOnceItIsMapped) {
    Ticker t;
    t.joysticks.readings[0] = {At(32768, 32768, 1), At(32768, 32768, 0)};
    EXPECT_EQ(t.Tick(), (std::vector<std::string>{"hover"}));
    EXPECT_EQ(t.Tick(), (std::vector<std::string>{"hover", "centre"})) << "the second tick looks at dialogs";
    EXPECT_TRUE(t.joysticks.polled.empty()) << "no joystick before it is mapped";

    t.duties.MapJoystick(JoystickMode::Keys, JoystickKeyMaps(EngineSettings()));
    EXPECT_TRUE(t.duties.JoystickMapped());
    // With joystick 2 on, the fourth tick would be its turn, and the release of key 49 would not
    // appear.
    t.commands.Joystick2Disabled = true;
    EXPECT_EQ(t.Tick(), (std::vector<std::string>{"hover", "down 49"}));
    t.window.windows = 2;
    EXPECT_EQ(t.Tick(), (std::vector<std::string>{"hover", "centre", "up 49"}));
}

TEST(PollingDuties, NothingWhileTheWindowIsDestroyedNorForAJoystickModeThatIsOff) {
    Ticker t;
    t.duties.MapJoystick(JoystickMode::AbsoluteCursor, JoystickKeyMaps(EngineSettings()));
    t.window.destroying = true;
    EXPECT_TRUE(t.Tick().empty());
    EXPECT_TRUE(t.joysticks.polled.empty());

    t.window.destroying = false;
    // Mapping the mode Off replaces the earlier mapping and so stops the polling.
    t.duties.MapJoystick(JoystickMode::Off, JoystickKeyMaps(EngineSettings()));
    EXPECT_FALSE(t.duties.JoystickMapped());
    t.Tick();
    EXPECT_TRUE(t.joysticks.polled.empty());

    // Both joysticks switched off by the movie: nothing is polled either.
    t.duties.MapJoystick(JoystickMode::Keys, JoystickKeyMaps(EngineSettings()));
    t.commands.Joystick1Disabled = true;
    t.commands.Joystick2Disabled = true;
    t.Tick();
    EXPECT_TRUE(t.joysticks.polled.empty());
    // The switches are taken from the commands at each tick, so no new mapping is needed. Index 0
    // appears although no reading is recorded, because the list holds what was asked.
    t.commands.Joystick1Disabled = false;
    t.Tick();
    EXPECT_EQ(t.joysticks.polled, (std::vector<unsigned>{0}));
}

} // namespace
} // namespace vt
