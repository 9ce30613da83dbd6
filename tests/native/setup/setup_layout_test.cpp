/*
 * Checks the geometry LayOutSetupDialog computes for the icon, the about text, the separator and
 * two columns of check boxes with their labels. The fixture supplies a client size, visibility
 * flags and a text-measuring callback; a test changes these inputs and compares rectangles, the
 * gap between rows and the least client height. The layout measures the rows once with a plain gap
 * of 10 and then spreads the spare height over the gaps, which is why the expected tops depend on
 * where the first pass ended.
 */
#include "window/setup/setup_layout.h"

#include <gtest/gtest.h>
#include <map>

namespace vt {
namespace {

// A 400 x 300 client area; the about text takes two lines of 13 pixels, every label one line unless
// the test gives it more.
class SetupLayoutTest : public ::testing::Test {
protected:
    SetupLayoutTest() {
        inputs.client = {400, 300};
        inputs.icon = {10, 10, 42, 42};
        inputs.aboutText = {52, 10};
        // An empty box argument asks for the about text. The callback reads labelLines when it is
        // called, so a test can set line counts after the fixture is built.
        inputs.textHeight = [this](std::optional<SetupBox> text, std::int32_t width) {
            widths.push_back(width);
            if (!text) return 26;
            auto lines = labelLines.find(*text);
            return 13 * (lines == labelLines.end() ? 1 : lines->second);
        };
    }
    // Only switches flags on and never clears them. As the flags are stored by box index, the
    // order of the arguments has no influence on the layout.
    void Show(std::initializer_list<SetupBox> boxes) {
        for (SetupBox box : boxes) inputs.visible[Index(box)] = true;
    }

    SetupLayoutInputs inputs;
    std::map<SetupBox, int> labelLines;
    // The widths the layout asked about, in the order of the calls.
    std::vector<std::int32_t> widths;
};

TEST_F(SetupLayoutTest, ThreeBoxesTwoInTheFirstRowOneInTheLeftColumnOfTheSecond) {
    Show({SetupBox::MouseInteraction, SetupBox::Mute, SetupBox::SystemTray_Icon});
    const SetupLayout layout = LayOutSetupDialog(inputs);
    EXPECT_EQ(layout.aboutText, (Rect{52, 10, 390, 36}));
    // The separator lies 10 below the lower of icon and about text: the icon ends at 42 and the
    // text at 36, so 42 + 10 = 52.
    EXPECT_EQ(layout.separator, (Rect{6, 52, 394, 53}));
    // Columns of round(400 / 2) - 10 = 190: the right one starts at 200; labels 150 wide.
    EXPECT_EQ(layout.boxes[Index(SetupBox::MouseInteraction)], (Rect{10, 68, 26, 85}));
    // A label starts at the right side of its 16-wide box and 2 below its top: 26 + 150 = 176 and
    // 68 + 2 + 13 = 83.
    EXPECT_EQ(layout.labels[Index(SetupBox::MouseInteraction)], (Rect{26, 70, 176, 83}));
    EXPECT_EQ(layout.boxes[Index(SetupBox::Mute)], (Rect{200, 68, 216, 85}));
    EXPECT_EQ(layout.labels[Index(SetupBox::Mute)], (Rect{216, 70, 366, 83}));
    // The first pass finds the rows end at 108: the gap becomes (300 - 108 - 30) / 1 + 10.
    EXPECT_EQ(layout.rowGap, 172);
    // The end of the rows in the first pass plus a margin of 30: 108 + 30. It does not depend on
    // the client height of 300.
    EXPECT_EQ(layout.minClientHeight, std::optional<std::int32_t>(138));
    // The first row ends with its label at 83, and 83 + 172 = 255.
    EXPECT_EQ(layout.boxes[Index(SetupBox::SystemTray_Icon)], (Rect{10, 255, 26, 272}));
    EXPECT_EQ(layout.labels[Index(SetupBox::SystemTray_Icon)], (Rect{26, 257, 176, 270}));
    // A box that is not shown keeps an empty rectangle.
    EXPECT_EQ(layout.boxes[Index(SetupBox::KeyboardInteraction)], Rect{});
    // The about text is measured first, at 390 - 52 = 338.
    EXPECT_EQ(widths.front(), 338);
    EXPECT_EQ(widths.back(), 150);
}

TEST_F(SetupLayoutTest, TheTallestLabelOfARowDecidesWhereTheNextStarts) {
    Show({SetupBox::MouseInteraction, SetupBox::KeyboardInteraction, SetupBox::DisplayRight, SetupBox::Mute,
          SetupBox::MidiMute});
    // The tall label stands in the right column, so the next row must start below it even though
    // the left label of the same row ends at 83.
    labelLines[SetupBox::KeyboardInteraction] = 3;
    const SetupLayout layout = LayOutSetupDialog(inputs);
    // First pass: row 1 ends at 70 + 39 = 109, row 2 at 119 + 13 + 2 = 134, row 3 at 159 + ... = 159.
    // Gap: round((300 - 159 - 30) / 2) + 10 = 56 (55.5 rounds to the even 56) + 10.
    EXPECT_EQ(layout.rowGap, 66);
    EXPECT_EQ(layout.minClientHeight, std::optional<std::int32_t>(189));
    EXPECT_EQ(layout.boxes[Index(SetupBox::DisplayRight)].top, 109 + 66);
    EXPECT_EQ(layout.boxes[Index(SetupBox::Mute)].top, 109 + 66);
    EXPECT_EQ(layout.boxes[Index(SetupBox::Mute)].left, 200);
    // The second row starts at 109 + 66 = 175 and its label ends 2 + 13 below that, so the last
    // row starts at 190 + 66 = 256.
    EXPECT_EQ(layout.boxes[Index(SetupBox::MidiMute)].top, 109 + 66 + 2 + 13 + 66);
    EXPECT_EQ(layout.boxes[Index(SetupBox::MidiMute)].left, 10);
}

TEST_F(SetupLayoutTest, TwoBoxesOrFewerKeepTheGapAndSetNoLeastHeight) {
    for (auto boxes : {std::vector<SetupBox>{}, std::vector<SetupBox>{SetupBox::AlwaysOnTop},
                       std::vector<SetupBox>{SetupBox::Desktop_Icon, SetupBox::Windows_Startup}}) {
        // One fixture serves all three rounds, so the flags of the previous round have to be
        // cleared first.
        inputs.visible = {};
        for (SetupBox box : boxes) inputs.visible[Index(box)] = true;
        const SetupLayout layout = LayOutSetupDialog(inputs);
        EXPECT_EQ(layout.rowGap, 10);
        // With at most one row there is no gap to spread height over, so the gap stays 10 and no
        // least height is set.
        EXPECT_EQ(layout.minClientHeight, std::nullopt);
        EXPECT_EQ(layout.separator, (Rect{6, 52, 394, 53}));
        for (SetupBox box : boxes) EXPECT_EQ(layout.boxes[Index(box)].top, 68);
    }
}

TEST_F(SetupLayoutTest, AnIconTallerThanTheAboutTextPushesTheSeparatorDown) {
    inputs.icon = {10, 10, 42, 90};
    EXPECT_EQ(LayOutSetupDialog(inputs).separator.top, 100);
}

TEST_F(SetupLayoutTest, ColumnsRoundHalvesToTheEvenNumber) {
    Show({SetupBox::MouseInteraction, SetupBox::KeyboardInteraction});
    const struct {
        std::int32_t width, rightColumn;
    } cases[] = {{341, 170}, {343, 172}, {400, 200}, {401, 200}, {0, 0}};
    // The right column starts at half the width: 341 / 2 = 170.5 goes to 170, but 343 / 2 = 171.5
    // goes to 172. Rounding halves upwards would fail at 341 and 401.
    for (const auto& c : cases) {
        inputs.client.width = c.width;
        EXPECT_EQ(LayOutSetupDialog(inputs).boxes[Index(SetupBox::KeyboardInteraction)].left, c.rightColumn)
            << c.width;
    }
}

TEST_F(SetupLayoutTest, ATooSmallDialogIsRaisedToItsLeastSizeWhenShown) {
    Show({SetupBox::MouseInteraction, SetupBox::KeyboardInteraction, SetupBox::DisplayRight, SetupBox::Mute});
    inputs.client = {300, 100};
    const SetupLayout first = LayOutSetupDialog(inputs);
    ASSERT_TRUE(first.minClientHeight);
    const Size shown = ShownSetupClientSize(inputs.client, first.minClientHeight);
    // The width of 300 is raised to 338. The height of 100 is raised to the least one, here 108 +
    // 30 = 138.
    EXPECT_EQ(shown, (Size{338, *first.minClientHeight}));
    // Laid out again at that size, the rows sit the plain gap apart.
    inputs.client = shown;
    const SetupLayout again = LayOutSetupDialog(inputs);
    // At the least height nothing is left to spread: (138 - 108 - 30) / 1 + 10 = 10.
    EXPECT_EQ(again.rowGap, 10);
    EXPECT_EQ(again.minClientHeight, first.minClientHeight);
    EXPECT_EQ(ShownSetupClientSize({500, 400}, 200), (Size{500, 400}));
    EXPECT_EQ(ShownSetupClientSize({500, 50}, std::nullopt), (Size{500, 50}));
}

} // namespace
} // namespace vt
