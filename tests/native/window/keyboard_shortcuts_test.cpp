/*
 * Checks how key presses become player actions. A key code maps to a command number, and
 * FormKeyAction yields that command's action when Ctrl is the sole modifier and the number is in
 * KeyboardRules. Escape and Alt+F4 depend on two flags instead. The later tests cover where the
 * rules come from: a counted list of numbers, first as a plain vector and then read from
 * EngineSettings.
 */
#include "config/engine_settings.h"
#include "window/states/keyboard_shortcuts.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

constexpr KeyModifiers kCtrl{.ctrl = true};

TEST(KeyboardShortcuts, CtrlShortcutsRunOnlyWhenTheirNumberIsEnabled) {
    // The keys in the table are Windows virtual key codes: 0x0D is Enter, 0x25 and 0x27 are the
    // left and right arrows, and letters use their capital's code.
    const KeyboardRules all{.enabledCommands = {20039, 20041, 20040, 20034, 20048, 20037, 20007, 20025}};
    const struct {
        std::uint32_t key;
        std::int32_t command;
        KeyAction action;
    } cases[] = {
        {0x0D, 20039, KeyAction::PlayOrStop},        {0x25, 20041, KeyAction::Back},
        {0x27, 20040, KeyAction::Forward},           {'A', 20034, KeyAction::ZoomFull},
        {'F', 20048, KeyAction::ToggleFullScreen},   {'H', 20037, KeyAction::HighQuality},
        {'Q', 20007, KeyAction::CloseUnlessClosing}, {'R', 20025, KeyAction::Rewind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ShortcutCommandNumber(c.key), c.command);
        EXPECT_EQ(FormKeyAction(c.key, kCtrl, all), c.action);
        KeyboardRules without = all;
        // Takes out just the number under test, so a None result comes from that missing number
        // and not from an empty list.
        std::erase(without.enabledCommands, c.command);
        EXPECT_EQ(FormKeyAction(c.key, kCtrl, without), KeyAction::None);
        EXPECT_EQ(FormKeyAction(c.key, {}, all), KeyAction::None) << "without Ctrl";
        EXPECT_EQ(FormKeyAction(c.key, {.shift = true, .ctrl = true}, all), KeyAction::None) << "Ctrl+Shift";
        EXPECT_EQ(FormKeyAction(c.key, {.ctrl = true, .alt = true}, all), KeyAction::None) << "Ctrl+Alt";
    }
    EXPECT_EQ(FormKeyAction('B', kCtrl, all), KeyAction::None);
    // Zero means that the key has no command.
    EXPECT_EQ(ShortcutCommandNumber('B'), 0);
}

TEST(KeyboardShortcuts, EscapeAndAltF4FollowTheSettings) {
    const KeyboardRules on{.escapeCloses = true, .blockAltF4 = true};
    EXPECT_EQ(FormKeyAction(0x1B, {}, on), KeyAction::Close);
    EXPECT_EQ(FormKeyAction(0x1B, {}, {}), KeyAction::None);
    EXPECT_EQ(FormKeyAction(0x73, {.alt = true}, on), KeyAction::Swallow);
    EXPECT_EQ(FormKeyAction(0x73, {.alt = true}, {}), KeyAction::None);
    EXPECT_EQ(FormKeyAction(0x73, {}, on), KeyAction::None) << "F4 alone";
}

TEST(KeyboardShortcuts, EnabledNumbersFollowTheCountAtEntryFifty) {
    // Entry 50 holds the count and the numbers start at 51, so 101 entries leave room for 50
    // numbers, 51 to 100.
    std::vector<std::int32_t> ids(101, 0);
    ids[0] = 20048; // left out of the player's menu: not a shortcut switch
    ids[50] = 2;
    ids[51] = 20007;
    ids[52] = 20025;
    ids[53] = 20048; // past the count
    EXPECT_EQ(EnabledShortcutCommands(ids), (std::vector<std::int32_t>{20007, 20025}));
    ids[50] = 0;
    EXPECT_TRUE(EnabledShortcutCommands(ids).empty());
    ids[50] = -3;
    EXPECT_TRUE(EnabledShortcutCommands(ids).empty());
    ids[50] = 1000; // a count beyond the list stops at its end
    // The zeros in the unused entries are kept, which is why the size is the full 50.
    EXPECT_EQ(EnabledShortcutCommands(ids).size(), 50u);
    // With 50 entries the last index is 49, so there is no count to read and the result is empty.
    EXPECT_TRUE(EnabledShortcutCommands(std::vector<std::int32_t>(50, 7)).empty());
}

TEST(KeyboardShortcuts, RulesFromTheEngineSettings) {
    EngineSettings settings;
    settings.SetByName("EscapeCloses", 1);
    settings.SetByName("RemovedPlayerMenuIds[50]", 1);
    settings.SetByName("RemovedPlayerMenuIds[51]", 20048);
    const KeyboardRules rules = KeyboardRulesFrom(settings);
    EXPECT_TRUE(rules.escapeCloses);
    // Never set above, so it keeps its default of off.
    EXPECT_FALSE(rules.blockAltF4);
    EXPECT_EQ(rules.enabledCommands, (std::vector<std::int32_t>{20048}));
    EXPECT_EQ(FormKeyAction('F', kCtrl, rules), KeyAction::ToggleFullScreen);
    EXPECT_EQ(FormKeyAction('Q', kCtrl, rules), KeyAction::None);
}

} // namespace
} // namespace vt
