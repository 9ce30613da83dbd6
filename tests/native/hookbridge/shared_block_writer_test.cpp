/*
 * Checks byte by byte how the block shared with the hook library is written. PrepareSharedBlock
 * zeroes a view and sets the starting mark, FillSharedBlock puts handles, ids and flags in place,
 * and ClearSharedBlockForStop wipes a few ranges at the end. The offsets are literals here, so
 * moving a field in the layout makes these tests fail.
 */
#include "base/bytes.h"
#include "player/hookbridge/shared_block_layout.h"
#include "player/hookbridge/shared_block_writer.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace vt {
namespace {

// A fill other than zero lets a test tell a byte that was cleared from one that was not touched.
std::vector<std::uint8_t> View(std::uint8_t fill = 0) {
    return std::vector<std::uint8_t>(shared_block::kViewSize, fill);
}

TEST(SharedBlockWriter, PreparedViewIsZeroButTheStartingMark) {
    std::vector<std::uint8_t> view = View(0xAB);
    PrepareSharedBlock(view);
    for (std::size_t i = 0; i < view.size(); ++i) {
        if (i == 0x60)
            EXPECT_EQ(view[i], 1) << i;
        else
            EXPECT_EQ(view[i], 0) << i;
    }
}

TEST(SharedBlockWriter, FilledViewHoldsEveryValueAtItsOffset) {
    std::vector<std::uint8_t> view = View();
    PrepareSharedBlock(view);
    SharedBlockValues values;
    // The values differ from one another, so two fields that changed places would be noticed.
    values.lowLevelKeyboardHook = 0x11223344;
    values.keyboardHook = 0x55667788;
    values.cbtHook = 0x99AABBCC;
    values.getMessageHook = 0xDDEEFF01;
    values.mainWindow = 0x000301A2;
    values.mainThreadId = 0x0000004C;
    values.processId = 0x00000123;
    values.blockTaskSwitch = true;
    values.blockScreenSaver = false;
    values.blockSystemKeys = true;
    FillSharedBlock(view, values);

    // The main window is expected at both 0x3C and 0x40 and the main thread id at both 0x54 and
    // 0x550; a change to either value has to reach both of its places.
    const struct {
        std::size_t offset;
        std::uint32_t value;
    } words[] = {
        {0x04, 0x11223344}, {0x08, 0x55667788}, {0x0C, 0x99AABBCC}, {0x10, 0xDDEEFF01},
        {0x20, 0},          {0x24, 0},          {0x3C, 0x000301A2}, {0x40, 0x000301A2},
        {0x54, 0x4C},       {0x60, 1},          {0x74, 0x123},      {0x550, 0x4C},
    };
    // Gathers the offsets that have an expectation, four for each word: 0x550 adds 0x550 to 0x553.
    // The last loop requires zero in the bytes left over, which catches a write to a wrong place.
    std::set<std::size_t> named;
    for (const auto& w : words) {
        EXPECT_EQ(LoadU32(view, w.offset), w.value) << std::hex << w.offset;
        for (std::size_t i = 0; i < 4; ++i) named.insert(w.offset + i);
    }
    const struct {
        std::size_t offset;
        std::uint8_t value;
    } bytes[] = {
        {0x44, 0}, {0x4C, 1}, {0x4D, 0}, {0x4E, 0},  {0x4F, 0},  {0x50, 0},
        {0x51, 1}, {0x52, 0}, {0x58, 0}, {0x481, 1}, {0x8C1, 1}, {0x949, 1},
    };
    for (const auto& b : bytes) {
        EXPECT_EQ(view[b.offset], b.value) << std::hex << b.offset;
        named.insert(b.offset);
    }
    for (std::size_t i = 0; i < view.size(); ++i) {
        if (!named.count(i)) {
            EXPECT_EQ(view[i], 0) << "unnamed byte " << std::hex << i;
        }
    }
}

// At most one setting is on in each row, so a flag written to another flag's byte fails. The views
// are not prepared first: FillSharedBlock writes the flags without it.
TEST(SharedBlockWriter, FlagsFollowTheSettings) {
    const struct {
        bool taskSwitch, screenSaver, systemKeys;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> view = View();
        SharedBlockValues values;
        values.blockTaskSwitch = c.taskSwitch;
        values.blockScreenSaver = c.screenSaver;
        values.blockSystemKeys = c.systemKeys;
        FillSharedBlock(view, values);
        EXPECT_EQ(view[0x51], c.taskSwitch ? 1 : 0);
        EXPECT_EQ(view[0x52], c.screenSaver ? 1 : 0);
        EXPECT_EQ(view[0x949], c.systemKeys ? 1 : 0);
    }
}

TEST(SharedBlockWriter, StopClearsTheReservedWordsAndTheWindowHandlesOnly) {
    std::vector<std::uint8_t> view = View(0x5A);
    ClearSharedBlockForStop(view);
    for (std::size_t i = 0; i < view.size(); ++i) {
        // The second range runs from 0x38 to 0x45 and so covers both window words at 0x3C and
        // 0x40. The hook handles from 0x04 and the thread id at 0x54 lie outside and have to
        // survive the stop.
        const bool cleared = (i >= 0x20 && i < 0x28) || (i >= 0x38 && i < 0x38 + 14);
        EXPECT_EQ(view[i], cleared ? 0 : 0x5A) << std::hex << i;
    }
}

// A view of 100 bytes ends at 0x63, so offset 0x60 does exist in it; the mark stays out because
// the size of the whole view is what counts. Preparing still zeroes a short view, while filling
// and clearing do not change a byte.
TEST(SharedBlockWriter, ShortViewsAreLeftAlone) {
    std::vector<std::uint8_t> view(100, 0x77);
    PrepareSharedBlock(view);
    EXPECT_EQ(view[0x60], 0); // zeroed, but the mark lies in a view of the real size only
    std::vector<std::uint8_t> shortView(100, 0x77);
    FillSharedBlock(shortView, {});
    ClearSharedBlockForStop(shortView);
    for (std::uint8_t b : shortView) EXPECT_EQ(b, 0x77);
}

} // namespace
} // namespace vt
