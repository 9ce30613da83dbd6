/*
 * Checks the hook library's side of the shared block: reading the flags and deciding from them
 * which keys and system commands to block. The view is written by the engine's own
 * FillSharedBlock, which holds writer and reader to the same offsets. The last test covers the
 * marker name derived from a folder name.
 */
#include "player/hookbridge/shared_block_layout.h"
#include "player/hookbridge/shared_block_writer.h"
#include "standin/hooklib/hook_rules.h"

#include <gtest/gtest.h>
#include <vector>

namespace standin {
namespace {

TEST(StandinHookRules, ReadsTheFlagsTheEngineWrites) {
    std::vector<std::uint8_t> view(vt::shared_block::kViewSize, 0);
    vt::SharedBlockValues values;
    values.blockTaskSwitch = true;
    values.blockSystemKeys = true;
    vt::FillSharedBlock(view, values);
    const BlockFlags flags = ReadBlockFlags(view);
    EXPECT_TRUE(flags.taskSwitch);
    EXPECT_FALSE(flags.screenSaver);
    EXPECT_TRUE(flags.systemKeys);
    // The first 100 bytes still contain the task switch flag at 0x51, which is set in this view.
    // The answer is false all the same, so a view that is too short is not read in part.
    EXPECT_FALSE(ReadBlockFlags(std::span<const std::uint8_t>(view).first(100)).taskSwitch);
}

// The two booleans after the key code are Alt and Ctrl. Tab needs Alt and the task flag, Esc needs
// either modifier and the system keys flag, and the left Win key is blocked by the task flag
// without a modifier.
TEST(StandinHookRules, KeysAndCommands) {
    const BlockFlags none{};
    const BlockFlags tasks{.taskSwitch = true};
    const BlockFlags keys{.systemKeys = true};
    const BlockFlags saver{.screenSaver = true};
    EXPECT_TRUE(BlocksKey(0x09, true, false, tasks));   // Alt+Tab
    EXPECT_FALSE(BlocksKey(0x09, false, false, tasks)); // Tab
    EXPECT_TRUE(BlocksKey(0x1B, false, true, keys));    // Ctrl+Esc
    EXPECT_TRUE(BlocksKey(0x1B, true, false, keys));    // Alt+Esc
    EXPECT_FALSE(BlocksKey(0x1B, false, false, keys));  // Esc
    EXPECT_TRUE(BlocksKey(0x5B, false, false, tasks));  // left Win
    EXPECT_FALSE(BlocksKey(0x41, true, true, tasks));
    EXPECT_FALSE(BlocksKey(0x09, true, false, none));
    EXPECT_FALSE(BlocksKey(0x09, true, false, saver));

    EXPECT_TRUE(BlocksSystemCommand(0xF140, saver));
    // The low four bits of a system command are ignored, so 0xF142 counts as 0xF140.
    EXPECT_TRUE(BlocksSystemCommand(0xF142, saver));
    EXPECT_FALSE(BlocksSystemCommand(0xF140, tasks));
    EXPECT_TRUE(BlocksSystemCommand(0xF130, tasks));
    EXPECT_FALSE(BlocksSystemCommand(0xF130, saver));
    // With each flag on, a command outside the two blocked kinds still passes.
    EXPECT_FALSE(BlocksSystemCommand(0xF060, BlockFlags{true, true, true}));
}

// The marker is an underscore and the folder name in capitals, so Wdx_Rt12 gives _WDX_RT12. After
// the fixed part only digits may follow, or nothing; a letter after the digit, as in Wdx_Rt1a,
// gives an empty marker.
TEST(StandinHookRules, MarkerComesFromTheRuntimeFolder) {
    const struct {
        const char* folder;
        const char* marker;
    } cases[] = {
        {"Wdx_Rt", "_WDX_RT"},
        {"Wdx_Rt12", "_WDX_RT12"},
        {"WDX_RT3", "_WDX_RT3"},
        {"Wdx_Rx", ""},
        {"Wdx_Rt1a", ""},
        {"Wdx", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RuntimeMarkerFromFolder(c.folder), c.marker) << c.folder;
}

} // namespace
} // namespace standin
