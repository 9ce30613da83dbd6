/*
 * Checks the decisions about hooks, hot keys and system commands as plain functions of flags and
 * numbers, so no hook is installed and no window is needed. The settings go into PlanHookBridge,
 * whose plan names hot keys by id; FindBridgeHotKey turns an id into its key combination and
 * RespondToHotKey tells what a press leads to. An id therefore has to mean the same in all of
 * these tables.
 */
#include "player/hookbridge/hook_bridge_rules.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(HookBridgePlan, FollowsTheSettings) {
    const struct {
        const char* name;
        // Fields a row leaves out keep their defaults. The plain system keys row does not set
        // ntFamily and expects no screen saver flag, while the row that sets it to false is the
        // one that expects the flag.
        HookBridgeFlags flags;
        bool screenSaverFlag, library, keyboard, getMessage;
        // Compared as an ordered list, so the plan has to give the ids in ascending order and
        // without repeats. Task switching alone gives 2 to 5 and system keys alone 1 to 5; with
        // both on, 2 to 5 still appear once.
        std::vector<int> hotKeys;
    } cases[] = {
        {"nothing", {}, false, false, false, false, {}},
        {"print screen only", {.printScreenToMovie = true}, false, false, false, false, {-2, -1}},
        {"task switch", {.blockTaskSwitch = true}, false, true, true, false, {2, 3, 4, 5}},
        {"screen saver", {.blockScreenSaver = true}, false, true, false, true, {}},
        {"system keys on NT: hot keys only, the library is not loaded",
         {.blockSystemKeys = true},
         false,
         false,
         false,
         false,
         {1, 2, 3, 4, 5}},
        {"system keys outside NT",
         {.blockSystemKeys = true, .ntFamily = false},
         true,
         false,
         false,
         false,
         {1, 2, 3, 4, 5}},
        {"everything",
         {.blockTaskSwitch = true,
          .printScreenToMovie = true,
          .blockSystemKeys = true,
          .blockScreenSaver = true},
         false,
         true,
         true,
         true,
         {-2, -1, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        const HookBridgePlan plan = PlanHookBridge(c.flags);
        EXPECT_EQ(plan.setScreenSaverRunning, c.screenSaverFlag) << c.name;
        EXPECT_EQ(plan.loadLibrary, c.library) << c.name;
        // This hook has no column of its own: it has to be planned exactly when the library is,
        // that is for task switching or for the screen saver.
        EXPECT_EQ(plan.cbtHook, c.library) << c.name;
        EXPECT_EQ(plan.keyboardProcedures, c.keyboard) << c.name;
        EXPECT_EQ(plan.getMessageHook, c.getMessage) << c.name;
        EXPECT_EQ(plan.hotKeys, c.hotKeys) << c.name;
    }
}

TEST(HookBridgePlan, EveryPlannedHotKeyHasItsKeys) {
    const struct {
        int id;
        unsigned modifiers, key;
    } cases[] = {
        {-2, 0, 44},
        {-1, kHotKeyAlt, 44},
        {1, kHotKeyAlt, 9},
        {2, kHotKeyShift | kHotKeyAlt, 44},
        {3, kHotKeyShift | kHotKeyAlt, 0x90},
        {4, kHotKeyControl | kHotKeyAlt, 'T'},
        {5, kHotKeyWin, 'U'},
    };
    for (const auto& c : cases) {
        const HotKey* hotKey = FindBridgeHotKey(c.id);
        // A missing entry has to end the test here, because the next lines go through the pointer.
        ASSERT_NE(hotKey, nullptr) << c.id;
        EXPECT_EQ(hotKey->modifiers, c.modifiers) << c.id;
        EXPECT_EQ(hotKey->key, c.key) << c.id;
    }
    // 0 lies in the gap between the negative and the positive ids and 6 is just past the last one;
    // both must give null, not a neighbouring entry.
    EXPECT_EQ(FindBridgeHotKey(0), nullptr);
    EXPECT_EQ(FindBridgeHotKey(6), nullptr);
}

// The lParam values follow the Win32 layout of key messages: bit 29 says that Alt is held, and
// bits 30 and 31 are set on a release. For id -1 the press is 0x20000000 and the release
// 0xC0000000 + 0x20000000 = 0xE0000000. Id 2 includes Alt in its combination, yet its events are
// expected without bit 29, just like those of id -2.
TEST(HookBridgeHotKeys, PrintScreenKeysReachTheMovieOnlyWithKeyboardInteraction) {
    using Keys = std::vector<EngineKeyEvent>;
    const struct {
        int id;
        bool interaction;
        Keys keys;
    } cases[] = {
        {-2, true, {{true, 44, 0}, {false, 44, 0xC0000000u}}},
        {-1, true, {{true, 44, 0x20000000u}, {false, 44, 0xE0000000u}}},
        {2, true, {{true, 44, 0}, {false, 44, 0xC0000000u}}},
        {-2, false, {}},
        {-1, false, {}},
        {1, true, {}},
        {3, true, {}},
        {4, true, {}},
        {5, true, {}},
        {77, true, {}},
    };
    for (const auto& c : cases) {
        const HotKeyResponse response = RespondToHotKey(c.id, c.interaction);
        // Alt is to be released whatever the id, even for the unknown 77 and when no key is passed
        // on.
        EXPECT_TRUE(response.releaseAlt) << c.id;
        // The loop below indexes the response by the expected size, so a different size has to
        // stop the test first.
        ASSERT_EQ(response.keys.size(), c.keys.size()) << c.id;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(response.keys[i].down, c.keys[i].down) << c.id << " " << i;
            EXPECT_EQ(response.keys[i].key, c.keys[i].key) << c.id << " " << i;
            EXPECT_EQ(response.keys[i].lParam, c.keys[i].lParam) << c.id << " " << i;
        }
    }
}

// 0xF142 is refused like 0xF140, so the low four bits of the command do not count. The settings
// are integers rather than booleans, and a screen saver value of 2 is not taken as on.
TEST(HookBridgeSystemCommands, ScreenSaverAndTaskListAreRefusedOnlyWhenBlocked) {
    const struct {
        unsigned command;
        std::int32_t screenSaver, taskSwitch;
        bool refused;
    } cases[] = {
        {0xF140, 1, 0, true}, {0xF142, 1, 0, true},  {0xF140, 0, 1, false}, {0xF140, 2, 0, false},
        {0xF130, 0, 1, true}, {0xF130, 1, 0, false}, {0xF060, 1, 1, false}, {0xF120, 1, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefusesSystemCommand(c.command, c.screenSaver, c.taskSwitch), c.refused)
            << std::hex << c.command;
}

TEST(HookBridgeMessages, LoadFailureSaysWhetherTheFileExists) {
    EXPECT_EQ(HookLibraryLoadFailureText(true, "Bad image."),
              "vazav.dll exists but have not loaded: Bad image.");
    EXPECT_EQ(HookLibraryLoadFailureText(false, "File not found."), "vazav.dll not loaded: File not found.");
}

} // namespace
} // namespace vt
