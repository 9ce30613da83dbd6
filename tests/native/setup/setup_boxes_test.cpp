/*
 * Checks how the nine check boxes of the setup window start out and what is saved from them.
 * InitialSetupBoxes combines the user's preferences with the rules that can force a setting, and a
 * forced box is hidden but still has a state. CheckBoxesOf turns these states into the named
 * values to save, hidden boxes included. The last test pins the separate orders in which labels
 * and fonts are assigned to the boxes.
 */
#include "window/setup/setup_boxes.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

std::string Text(const SetupBoxStates& boxes) {
    // One character per box in layout order: "x" checked, "o" unchecked, upper case when hidden.
    std::string text;
    for (const SetupBoxState& box : boxes)
        text += box.visible ? (box.checked ? 'x' : 'o') : (box.checked ? 'X' : 'O');
    return text;
}

TEST(SetupBoxes, CheckedByThePreferencesAndHiddenWhenForced) {
    // Alternating values make a box that takes its neighbour's preference show up in the text.
    const UserPreferences mixed{1, 0, 1, 0, 1, 0, 1, 0, 1};
    // Starts from the default rules, which force nothing, so each case names only what it changes.
    const auto rules = [](auto change) {
        PreferenceRules r;
        change(r);
        return r;
    };
    // A force of 0 or 1 hides its box and sets it, and other values leave it as the preference has
    // it. The two mute boxes turn the rule round: SoundForce 0 means no sound, so the fourth box
    // becomes a hidden check, X, and AudioForce 1 makes the fifth O. Their preferences are not
    // turned round, as 1 already means muted. AllowWindowsStartup has only one special value, 0,
    // which hides and unchecks the last box.
    const struct {
        const char* name;
        UserPreferences preferences;
        PreferenceRules rules;
        const char* expected;
    } cases[] = {
        {"nothing forced", mixed, {}, "xoxoxoxox"},
        {"a preference of 2 is no check", {2, 2, 2, 2, 2, 2, 2, 2, 2}, {}, "ooooooooo"},
        {"forced to 0 hides and unchecks", mixed,
         rules([](PreferenceRules& r) { r.MouseInteractionForce = 0; }), "Ooxoxoxox"},
        {"forced to 1 hides and checks", mixed,
         rules([](PreferenceRules& r) { r.KeyboardInteractionForce = 1; }), "xXxoxoxox"},
        {"sound forced to 0 is muted", mixed, rules([](PreferenceRules& r) { r.SoundForce = 0; }),
         "xoxXxoxox"},
        {"audio forced to 1 is not muted", mixed, rules([](PreferenceRules& r) { r.AudioForce = 1; }),
         "xoxoOoxox"},
        {"values above 1 and below 0 leave the box", mixed, rules([](PreferenceRules& r) {
             r.TrayIconForce = 7;
             r.DesktopIconForce = -1;
             r.SoundForce = 2;
         }),
         "xoxoxoxox"},
        {"start-up not allowed", mixed, rules([](PreferenceRules& r) { r.AllowWindowsStartup = 0; }),
         "xoxoxoxoO"},
        {"start-up allowed by any other value", mixed,
         rules([](PreferenceRules& r) { r.AllowWindowsStartup = 5; }), "xoxoxoxox"},
        {"everything forced", mixed, rules([](PreferenceRules& r) {
             r.MouseInteractionForce = 0;
             r.KeyboardInteractionForce = 1;
             r.RightClickMenuForce = 0;
             r.SoundForce = 1;
             r.AudioForce = 0;
             r.DesktopIconForce = 1;
             r.TrayIconForce = 0;
             r.AlwaysOnTopForce = 1;
             r.AllowWindowsStartup = 0;
         }),
         "OXOOXXOXO"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(InitialSetupBoxes(c.preferences, c.rules)), c.expected) << c.name;
}

TEST(SetupBoxes, EveryBoxIsSavedShownOrNot) {
    PreferenceRules rules;
    rules.SoundForce = 0;
    // The fourth preference is 0, not muted, but the rule overrides it. The saved value has to be
    // the forced one even though the user never sees the box.
    const SetupCheckBoxes saved = CheckBoxesOf(InitialSetupBoxes({0, 1, 0, 0, 1, 0, 0, 1, 0}, rules));
    EXPECT_FALSE(saved.MouseInteraction);
    EXPECT_TRUE(saved.KeyboardInteraction);
    EXPECT_FALSE(saved.DisplayRight);
    EXPECT_TRUE(saved.Mute); // hidden, forced to muted
    EXPECT_TRUE(saved.MidiMute);
    EXPECT_FALSE(saved.Desktop_Icon);
    EXPECT_FALSE(saved.SystemTray_Icon);
    EXPECT_TRUE(saved.AlwaysOnTop);
    EXPECT_FALSE(saved.Windows_Startup);
}

// Down this table, both orders take every second box first and then the ones between. They differ
// in Windows_Startup: its label comes last, at 8, while its font follows the first four, at 4.
// This moves the fonts of the boxes between to 5 to 8, where their labels are 4 to 7, so one index
// cannot stand in for the other.
TEST(SetupBoxes, LabelsAndFontsComeFromTheirOwnOrders) {
    const struct {
        SetupBox box;
        std::size_t label, font;
    } cases[] = {
        {SetupBox::MouseInteraction, 0, 0}, {SetupBox::KeyboardInteraction, 4, 5},
        {SetupBox::DisplayRight, 1, 1},     {SetupBox::Mute, 5, 6},
        {SetupBox::MidiMute, 2, 2},         {SetupBox::Desktop_Icon, 6, 7},
        {SetupBox::SystemTray_Icon, 3, 3},  {SetupBox::AlwaysOnTop, 7, 8},
        {SetupBox::Windows_Startup, 8, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetupLabelIndex(c.box), c.label) << Index(c.box);
        EXPECT_EQ(SetupFontIndex(c.box), c.font) << Index(c.box);
    }
}

} // namespace
} // namespace vt
