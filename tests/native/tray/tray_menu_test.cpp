/*
 * Checks which items the tray menu offers, in which order and with which check marks. Each case
 * turns on some switches in sample settings, builds the menu from them, the toggle states and the
 * window state, and compares it as one line of text. Comparing text covers commands, captions,
 * marks and order at once.
 */
#include "tests/native/menu/sample_menu_settings.h"
#include "window/tray/tray_menu.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// The menu as "command caption" pairs, "*" after a checked caption.
std::string Text(const std::vector<TrayMenuItem>& items) {
    std::string text;
    for (const TrayMenuItem& item : items) {
        if (!text.empty()) text += '|';
        text += std::to_string(static_cast<std::uint32_t>(item.command)) + " " + item.caption +
                (item.checked ? "*" : "");
    }
    return text;
}

class TrayMenuTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so switches set in one test do not reach the
    // next.
    EngineSettings settings = test::SampleMenuSettings();
};

TEST_F(TrayMenuTest, OffersWhatTheSwitchesAndTheWindowAllow) {
    const struct {
        const char* name;
        std::vector<const char*> switches;
        // The second and third values are mutes and so mark their items the other way round: in
        // {1, 0, 1, 1, false} the 0 checks Sound and the 1 after it leaves Audio unchecked.
        EngineMenuState marks;
        // Visible, then maximized. Being hidden outweighs being maximized: {false, true} offers a
        // single Restore and no Maximize or Minimize.
        TrayWindowState window;
        const char* expected;
    } cases[] = {
        {"nothing switched on, window hidden: Restore and Close",
         {},
         {},
         {false, false},
         "140 Restore|141 Close"},
        {"nothing switched on, window shown: Minimize and Close",
         {},
         {},
         {true, false},
         "142 Minimize|141 Close"},
        {"Close comes whatever its switch", {"MenuSwitches[0]"}, {}, {true, false}, "142 Minimize|141 Close"},
        {"maximize switch, normal window",
         {"MenuSwitches[2]"},
         {},
         {true, false},
         "142 Minimize|144 Maximize|141 Close"},
        {"maximize switch, maximized window",
         {"MenuSwitches[2]"},
         {},
         {true, true},
         "142 Minimize|140 Restore|141 Close"},
        {"maximize switch, hidden window", {"MenuSwitches[2]"}, {}, {false, true}, "140 Restore|141 Close"},
        {"every toggle, with its mark",
         {"MenuSwitches[3]", "MenuItems.AlwaysOnTopSwitch", "MenuItems.SoundSwitch", "MenuItems.AudioSwitch",
          "MenuItems.StartupSwitch"},
         {1, 0, 1, 1, false},
         {false, false},
         "143 Setup|135 Always on Top*|136 Sound*|138 Audio|137 Run on Windows startup*|140 Restore|141 "
         "Close"},
        {"marks the other way",
         {"MenuItems.AlwaysOnTopSwitch", "MenuItems.SoundSwitch", "MenuItems.AudioSwitch",
          "MenuItems.StartupSwitch"},
         {0, 1, 0, 0, false},
         {true, false},
         "135 Always on Top|136 Sound|138 Audio*|137 Run on Windows startup|142 Minimize|141 Close"},
    };
    for (const auto& c : cases) {
        // The copy keeps one case's switches from showing up in the next.
        EngineSettings s = settings;
        for (const char* name : c.switches) s.SetByName(name, 1);
        EXPECT_EQ(Text(BuildTrayMenu(s, c.marks, c.window)), c.expected) << c.name;
    }
}

TEST_F(TrayMenuTest, ASwitchOtherThanOneLeavesTheItemOut) {
    settings.SetByName("MenuItems.SoundSwitch", 2);
    settings.SetByName("MenuSwitches[3]", -1);
    settings.SetByName("MenuSwitches[2]", 3);
    // Only the value 1 turns an item on: 2, -1 and 3 leave out Sound, Setup and Maximize, and the
    // two items that need no switch remain.
    EXPECT_EQ(Text(BuildTrayMenu(settings, {}, {true, false})), "142 Minimize|141 Close");
}

} // namespace
} // namespace vt
