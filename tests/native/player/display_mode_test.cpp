/*
 * Checks how a full-screen setting becomes a display mode, and how the display is switched to it
 * and back. The lookups for modes, depths and fallback sizes are tested alone first. Then
 * DisplayModeSwitch drives a RecordingDisplay, and the tests compare the exact order of its open,
 * set, restore and close calls. A successful Enter keeps the display open until Leave or the
 * destructor restores the mode and closes it. The last test covers the texts of the DirectDraw
 * error type.
 */
#include "player/display/direct_draw_error.h"
#include "player/display/display_mode.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace vt {
namespace {

// Records what the switch asks of the display; accepts only the modes it is given.
class RecordingDisplay : public DisplayModeDevice {
public:
    // Width, height and depth together form the key, so a size can be accepted at 24 bits and
    // refused at 32.
    std::set<std::tuple<int, int, int>> available;
    std::int32_t depth = 32;
    bool failOpen = false;
    std::vector<std::string> calls;

    void Open() override {
        // Logged before the throw, so a failed attempt to open is still part of the expected
        // calls.
        calls.push_back("open");
        if (failOpen) throw EDirectDrawError(0x88760000u + 225);
    }
    // Not logged, so the tests leave open when and how often the switch asks for the depth.
    std::int32_t CurrentDepth() override { return depth; }
    bool SetMode(const DisplayMode& m) override {
        calls.push_back("set " + std::to_string(m.width) + "x" + std::to_string(m.height) + "x" +
                        std::to_string(m.depth));
        return available.count({m.width, m.height, m.depth}) > 0;
    }
    void RestoreMode() override { calls.push_back("restore"); }
    void Close() noexcept override { calls.push_back("close"); }
    void ShowMessage(std::string_view text) override { calls.push_back("message " + std::string(text)); }
};

using Calls = std::vector<std::string>;

// Values 1 to 8 pick a size and leave the depth 0, meaning the current one. The top bit asks for
// 16 bits: 0x80000004 is row 4 at that depth. All bits set means the custom mode with its own
// depth, although the top bit is set there too. 0x80000009, one past the last row, still gives
// 1600 x 1200.
TEST(DisplayMode, TableOfModes) {
    const DisplayMode custom{1152, 864, 24};
    const struct {
        std::uint32_t value;
        DisplayMode mode;
    } cases[] = {
        {1, {320, 200, 0}},
        {2, {320, 240, 0}},
        {3, {512, 384, 0}},
        {4, {640, 480, 0}},
        {5, {800, 600, 0}},
        {6, {1024, 768, 0}},
        {7, {1280, 1024, 0}},
        {8, {1600, 1200, 0}},
        {0x80000004u, {640, 480, 16}},
        {0xFFFFFFFFu, custom},
        {0x80000009u, {1600, 1200, 16}},
    };
    for (const auto& c : cases) EXPECT_EQ(RequestedDisplayMode(c.value, custom), c.mode) << c.value;
    EXPECT_FALSE(FullScreenChangesMode(0));
    // The top bit alone asks for a depth but names no size, so like 0 it changes nothing.
    EXPECT_FALSE(FullScreenChangesMode(0x80000000u));
    EXPECT_TRUE(FullScreenChangesMode(4));
}

// The setting is signed here, so -1 is the custom mode 0xFFFFFFFF and reports the custom depth 8.
// With false as the first argument the same setting reports 32. A plain row such as 4 also reports
// 32, whatever the custom depth.
TEST(DisplayMode, DepthReportedToThePlayer) {
    EXPECT_EQ(ReportedBitsPerPixel(false, -1, 8), 32);
    EXPECT_EQ(ReportedBitsPerPixel(true, -1, 8), 8);
    EXPECT_EQ(ReportedBitsPerPixel(true, static_cast<std::int32_t>(0x80000004u), 8), 16);
    EXPECT_EQ(ReportedBitsPerPixel(true, 4, 8), 32);
    EXPECT_EQ(ReportedBitsPerPixel(true, 0, 8), 32);
}

// 32 pairs with 24 and 16 with 15. 17 and 23 come back unchanged, while 8 and 0 have no sibling,
// which ends the retries at that size.
TEST(DisplayMode, SiblingDepthsAndFallbackSizes) {
    EXPECT_EQ(SiblingDepth(32), 24);
    EXPECT_EQ(SiblingDepth(24), 32);
    EXPECT_EQ(SiblingDepth(16), 15);
    EXPECT_EQ(SiblingDepth(15), 16);
    EXPECT_EQ(SiblingDepth(17), 17);
    EXPECT_EQ(SiblingDepth(23), 23);
    EXPECT_EQ(SiblingDepth(8), std::nullopt);
    EXPECT_EQ(SiblingDepth(0), std::nullopt);
    // The depth is kept and only the size changes. 800 x 600 falls back to 640 x 480, which itself
    // falls back to 512 x 384, and 1024 x 768 falls back to itself.
    const struct {
        DisplayMode from, to;
    } sizes[] = {
        {{320, 240, 8}, {320, 200, 8}},   {{320, 200, 8}, {320, 240, 8}},
        {{512, 384, 32}, {640, 480, 32}}, {{800, 600, 32}, {640, 480, 32}},
        {{640, 480, 16}, {512, 384, 16}}, {{1024, 768, 32}, {1024, 768, 32}},
    };
    for (const auto& s : sizes) EXPECT_EQ(FallbackSize(s.from), s.to) << s.from.width;
}

TEST(DisplayModeSwitch, RetriesSiblingDepthThenFallbackSize) {
    const struct {
        const char* name;
        std::uint32_t value;
        std::set<std::tuple<int, int, int>> available;
        std::optional<DisplayMode> result;
        // A failed Enter ends with "close" but has no "restore", as no mode was set. A successful
        // one ends with the accepted "set", because the display stays open.
        Calls calls;
    } cases[] = {
        {"first try", 4, {{640, 480, 32}}, DisplayMode{640, 480, 32}, {"open", "set 640x480x32"}},
        // 640 x 480 at 32 bits missing: 24 bits, then 512 x 384 at 32 and at 24 bits.
        {"fallback size",
         4,
         {{512, 384, 24}},
         DisplayMode{512, 384, 24},
         {"open", "set 640x480x32", "set 640x480x24", "set 512x384x32", "set 512x384x24"}},
        {"nothing fits",
         4,
         {},
         std::nullopt,
         {"open", "set 640x480x32", "set 640x480x24", "set 512x384x32", "set 512x384x24", "close"}},
        {"16 bits asked: sibling 15, no fallback for a negative value",
         0x80000005u,
         {},
         std::nullopt,
         {"open", "set 800x600x16", "set 800x600x15", "close"}},
        {"custom mode, no fallback", 0xFFFFFFFFu, {}, std::nullopt, {"open", "set 1152x864x8", "close"}},
        {"sizes without a fallback are tried again",
         6,
         {},
         std::nullopt,
         {"open", "set 1024x768x32", "set 1024x768x24", "set 1024x768x32", "set 1024x768x24", "close"}},
    };
    for (const auto& c : cases) {
        RecordingDisplay display;
        display.available = c.available;
        DisplayModeSwitch modes(display);
        // Setting 4 carries no depth, so the 32 in its calls comes from the display's current
        // depth. The custom mode passed here has depth 8, which has no sibling; 0xFFFFFFFF
        // therefore leads to a single "set".
        EXPECT_EQ(modes.Enter(c.value, {1152, 864, 8}), c.result) << c.name;
        EXPECT_EQ(display.calls, c.calls) << c.name;
        EXPECT_EQ(modes.DisplayModeChanged(), c.result.has_value()) << c.name;
    }
}

TEST(DisplayModeSwitch, LeavingRestoresOnceAndClosesTheDisplay) {
    RecordingDisplay display;
    display.available = {{1024, 768, 16}};
    display.depth = 16;
    {
        // The switch lives in an inner scope and the display outside it, so the calls made by the
        // destructor can still be read afterwards.
        DisplayModeSwitch modes(display);
        ASSERT_EQ(modes.Enter(6, {}), (DisplayMode{1024, 768, 16})) << "depth 0 is the screen's current one";
        modes.Leave();
        EXPECT_FALSE(modes.DisplayModeChanged());
        // A second Leave must do nothing; the list below would otherwise hold another restore and
        // close.
        modes.Leave();
        EXPECT_EQ(display.calls, (Calls{"open", "set 1024x768x16", "restore", "close"}));
        ASSERT_TRUE(modes.Enter(6, {}));
    }
    // Destroying the window with the mode still changed restores it too.
    EXPECT_EQ(display.calls, (Calls{"open", "set 1024x768x16", "restore", "close", "open", "set 1024x768x16",
                                    "restore", "close"}));
}

TEST(DisplayModeSwitch, OpenFailureShowsTheMessageAndPropagates) {
    RecordingDisplay display;
    display.failOpen = true;
    DisplayModeSwitch modes(display);
    EXPECT_THROW(modes.Enter(4, {}), EDirectDrawError);
    // The display is closed even though opening it failed, and the message follows the close. The
    // exception still reaches the caller, who must not take the shown message for a handled error.
    EXPECT_EQ(display.calls, (Calls{"open", "close", "message DirectDraw Init failed"}));
    EXPECT_FALSE(modes.DisplayModeChanged());
}

// DirectDraw codes are 0x88760000 plus a number, while 0x80070057 and 0x80004005 are general COM
// results. A code within the DirectDraw range but without an entry, such as number 121, gets the
// same text as a wholly foreign one.
TEST(DirectDrawError, MessageAndDescriptions) {
    const struct {
        std::uint32_t code;
        const char* description;
    } cases[] = {
        {0x88760000u + 120, "DirectDraw does not support the requested mode."},
        {0x88760000u + 225,
         "The operation requires the application to have exclusive mode, but it does not."},
        {0x88760000u + 5, "The object has already been initialized."},
        {0x88760000u + 699, "Surfaces created by one DirectDraw device cannot be used directly by another."},
        {0x80070057u, "One or more of the parameters passed to the method are incorrect."},
        {0x80004005u, "There is an undefined error condition."},
        {0x88760000u + 121, "Unrecognized error value."},
        {0x12345678u, "Unrecognized error value."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectDrawErrorDescription(c.code), c.description) << std::hex << c.code;

    // 590 is 0x24E, hence 8876024E in the text: eight upper-case hex digits, then a bare carriage
    // return before the description.
    const EDirectDrawError error(0x88760000u + 590);
    EXPECT_EQ(error.Code(), 0x8876024Eu);
    EXPECT_STREQ(error.what(),
                 "DirectDraw call failed: 8876024E\rThe display is currently in an unsupported mode.");
    // A handler that catches the base type must still find the code in the text.
    const EDelphiDirectDrawError& base = error;
    EXPECT_NE(std::string(base.what()).find("8876024E"), std::string::npos);
}

} // namespace
} // namespace vt
