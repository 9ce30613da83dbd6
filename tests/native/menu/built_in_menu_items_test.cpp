/*
 * Tests the list of built-in menu items and the two text helpers behind the menu. The list has a
 * fixed length and order: an item that is switched off is still there with switch 0, so callers
 * can go by position and must check the switch themselves. Captions come from the settings, marks
 * and the Restore caption from the window state.
 */
#include "window/menu/built_in_menu_items.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(BuiltInMenuItems, ComeInTheirOrderWithSwitchesCaptionsAndMarks) {
    EngineSettings settings;
    settings.SetByName("MenuItems.CloseCaption", "Quit");
    settings.SetByName("MenuItems.SetupCaption", "Options");
    settings.SetByName("MenuItems.MinimizeCaption", "Min");
    settings.SetByName("MenuItems.RestoreCaption", "Restore");
    settings.SetByName("MenuItems.MaximizeCaption", "Max");
    settings.SetByName("MenuItems.AlwaysOnTopCaption", "On top");
    settings.SetByName("MenuItems.SoundCaption", "Sound");
    settings.SetByName("MenuItems.AudioCaption", "Music");
    settings.SetByName("MenuItems.StartupCaption", "Autostart");
    // Switch values are passed on unchanged: slot 0 reaches Close, slot 3 reaches Setup as 2, and
    // the startup switch stays -1.
    settings.SetByName("MenuSwitches[0]", 1);
    settings.SetByName("MenuSwitches[3]", 2);
    settings.SetByName("MenuItems.SoundSwitch", 1);
    settings.SetByName("MenuItems.StartupSwitch", -1);

    EngineMenuState state;
    // Mute values work in reverse: mute = 1 leaves Sound unmarked, while audioMute = 0 marks
    // Audio.
    state.alwaysOnTop = 1;
    state.mute = 1;
    state.audioMute = 0;
    state.windowsStartup = 2;
    const auto entries = BuiltInMenuEntries(settings, state);
    using I = BuiltInMenuItem;
    const std::array<BuiltInMenuEntry, kBuiltInMenuItemCount> expected = {{
        {I::Setup, 2, "Options", false},
        {I::AlwaysOnTop, 0, "On top", true},
        {I::Sound, 1, "Sound", false},
        {I::Audio, 0, "Music", true},
        {I::RunAtStartup, -1, "Autostart", false}, // marked only at exactly 1
        {I::Minimize, 0, "Min", false},
        {I::MaximizeRestore, 0, "Max", false},
        {I::Close, 1, "Quit", false},
    }};
    EXPECT_EQ(entries, expected);

    // Position 6 is the shared Maximize and Restore entry.
    state.maximizedOrFullScreen = true;
    EXPECT_EQ(BuiltInMenuEntries(settings, state)[6].caption, "Restore");
}

TEST(BuiltInMenuItems, CaptionsStopAt127Characters) {
    EXPECT_EQ(MenuCaption(std::string(200, 'x')), std::string(127, 'x'));
    EXPECT_EQ(MenuCaption("Close"), "Close");
    EngineSettings settings;
    // Both captions have the full 127 characters, so text running on into the next one would show
    // as r after the c's.
    settings.SetByName("MenuItems.CloseCaption", std::string(127, 'c'));
    settings.SetByName("MenuItems.RestoreCaption", std::string(127, 'r'));
    // The byte after the close caption is the end of its text, not the start of the next caption.
    EXPECT_EQ(BuiltInMenuEntries(settings, {})[7].caption, std::string(127, 'c'));
}

// "\r\n" is one break, but "\n\r" is two and leaves an empty line between. A break at the very end
// opens no further line, so "A\r\n" has one line and "\n\n" has two empty ones.
TEST(BuiltInMenuItems, MenuLinesSplitAtEveryKindOfLineBreak) {
    const struct {
        const char* text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {}},
        {"A", {"A"}},
        {"A\r\n", {"A"}},
        {"A\r\n\r\n", {"A", ""}},
        {"A\rB\nC\r\nD", {"A", "B", "C", "D"}},
        {"\n\n", {"", ""}},
        {"A\n\rB", {"A", "", "B"}},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuLines(c.text), c.lines) << c.text;
}

} // namespace
} // namespace vt
