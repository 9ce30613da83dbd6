/*
 * Checks which items, marks and separators a context menu gets, by turning the planned menu into
 * one line of text and comparing it with an expected line. Most tests share a fixture: a test
 * changes its settings, player state and lists, and Build() then derives the built-in items, hands
 * everything to the model and returns the text. The fixture's lists must be filled before Build()
 * runs, since that call copies them over the matching input fields. The last test goes in from the
 * settings instead, through the overload that takes settings and a state.
 */
#include "tests/native/menu/menu_text.h"
#include "tests/native/menu/sample_menu_settings.h"
#include "window/menu/context_menu_model.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::MenuText;
using test::Wide;

// Inputs with every built-in item switched on and the captions of the sample session.
class ContextMenuTest : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so nothing one test switches on reaches the next.
    // The quality set here is why High carries the mark in the expected texts that don't set
    // another.
    void SetUp() override {
        settings = test::SampleMenuSettings();
        inputs.captionText = [](std::string_view text) { return Wide(text); };
        inputs.quality2 = u"High";
    }

    // Writes exactly 1, because a built-in item stays hidden for other values such as 2 or -1.
    void Switch(std::initializer_list<const char*> names) {
        for (const char* name : names) settings.SetByName(name, 1);
    }
    void SwitchAllOn() { test::SwitchAllMenuItemsOn(settings); }

    // Derives the built-in items again on every call, so a loop may change settings or state
    // between two calls. Tests set custom, lines and leftOut rather than the input fields, which
    // are overwritten here. The check on sendKeyOnly matters because a key-only plan has no items
    // and would otherwise pass for a menu that came out empty.
    std::string Build() {
        builtIns = BuiltInMenuEntries(settings, state);
        inputs.builtIns = builtIns;
        inputs.customItems = custom;
        inputs.extraLines = lines;
        inputs.leftOutNumbers = leftOut;
        const ContextMenuPlan plan = BuildContextMenu(inputs);
        EXPECT_FALSE(plan.sendKeyOnly);
        return MenuText(plan.items);
    }

    EngineSettings settings;
    EngineMenuState state;
    std::array<BuiltInMenuEntry, kBuiltInMenuItemCount> builtIns;
    std::vector<CustomMenuEntry> custom;
    std::vector<std::u16string> lines;
    std::vector<std::int32_t> leftOut;
    ContextMenuInputs inputs;
};

// The player items alone, with loop off and the zoom untouched, which leaves Zoom Out disabled. No
// separator stands at either end.
constexpr const char* kPlayerItems =
    "Zoom In|Zoom Out~|100%|-|Quality[Low|Medium|High*]|-|Play|Loop|-|Rewind|Forward|Back";

TEST_F(ContextMenuTest, OnlyTheCloseItemWithoutPlayerItemsLinesOrCustomItems) {
    Switch({"MenuSwitches[0]"});
    EXPECT_EQ(Build(), "Close");
}

// Fixes the order of the groups: player items, custom items, extra lines, built-in items. The mute
// state works inversely to the on-top state: audioMute of 1 takes the mark off Audio, while Sound,
// not muted, keeps its own.
TEST_F(ContextMenuTest, EveryGroupAfterOneSeparator) {
    SwitchAllOn();
    inputs.showPlayerItems = true;
    inputs.loop = true;
    custom = {{u"Next", true}, {u"Previous", false}};
    lines = {u"Help", u"About"};
    state.alwaysOnTop = 1;
    state.audioMute = 1;
    EXPECT_EQ(Build(),
              "Zoom In|Zoom Out~|100%|-|Quality[Low|Medium|High*]|-|Play|Loop*|-|Rewind|Forward|Back|"
              "-|Next*|Previous|-|Help|About|-|Setup|Always on Top*|Sound*|Audio|"
              "Run on Windows startup|Minimize|Maximize|Close");
}

// A separator goes only when its whole group is gone. The part-of-a-group case takes three items
// from three different groups, yet each of those groups keeps at least one item, so all three
// separators remain.
TEST_F(ContextMenuTest, LeftOutNumbersTakeTheirItemsAndEmptyGroupsTheirSeparators) {
    inputs.showPlayerItems = true;
    const struct {
        const char* name;
        std::vector<std::int32_t> leftOut;
        const char* expected;
    } cases[] = {
        {"nothing left out", {}, kPlayerItems},
        {"the zoom group: the menu begins with Quality",
         {20042, 20030, 20046},
         "Quality[Low|Medium|High*]|-|Play|Loop|-|Rewind|Forward|Back"},
        {"the quality submenu", {-2}, "Zoom In|Zoom Out~|100%|-|Play|Loop|-|Rewind|Forward|Back"},
        {"part of a group",
         {20030, 20039, 20040},
         "Zoom In|100%|-|Quality[Low|Medium|High*]|-|Loop|-|Rewind|Back"},
        {"the last group",
         {20025, 20040, 20041},
         "Zoom In|Zoom Out~|100%|-|Quality[Low|Medium|High*]|-|Play|Loop"},
        {"everything", {20042, 20030, 20046, -2, 20039, 20043, 20025, 20040, 20041}, ""},
        {"numbers of other items change nothing", {20027, 20048, 0, -1}, kPlayerItems},
    };
    for (const auto& c : cases) {
        leftOut = c.leftOut;
        EXPECT_EQ(Build(), c.expected) << c.name;
    }
}

// What counts is whether a group added an item, not whether it was asked for: with showPlayerItems
// on but every player item left out, the menu starts at the custom item A without a separator
// before it.
TEST_F(ContextMenuTest, SeparatorsStandOnlyBetweenGroupsThatAddedSomething) {
    Switch({"MenuSwitches[0]"});
    const struct {
        const char* name;
        bool player;
        std::vector<std::int32_t> leftOut;
        std::vector<CustomMenuEntry> custom;
        std::vector<std::u16string> lines;
        const char* expected;
    } cases[] = {
        {"custom items alone", false, {}, {{u"A", false}}, {}, "A|-|Close"},
        {"lines alone", false, {}, {}, {u"L"}, "L|-|Close"},
        {"custom items and lines", false, {}, {{u"A", false}}, {u"L"}, "A|-|L|-|Close"},
        {"a custom item of \"-\" is a separator",
         false,
         {},
         {{u"A", false}, {u"-", true}, {u"B", false}},
         {},
         "A|-|B|-|Close"},
        {"lines that end with a separator lend it to the built-in items",
         false,
         {},
         {},
         {u"L", u""},
         "L|-|Close"},
        {"player items all left out, then custom items",
         true,
         {20042, 20030, 20046, -2, 20039, 20043, 20025, 20040, 20041},
         {{u"A", false}},
         {},
         "A|-|Close"},
        {"player items and lines",
         true,
         {20042, 20030, 20046, -2, 20039, 20043, 20025, 20040},
         {},
         {u"L"},
         "Back|-|L|-|Close"},
    };
    // Every case sets all four inputs, so nothing of the case before it remains.
    for (const auto& c : cases) {
        inputs.showPlayerItems = c.player;
        leftOut = c.leftOut;
        custom = c.custom;
        lines = c.lines;
        EXPECT_EQ(Build(), c.expected) << c.name;
    }
}

// An empty line and a line of "-" both become separators, and an entry equal to the one just
// before it is dropped. Only neighbours are compared: A, A, B, A gives A|B|A. No built-in item is
// on here, so a separator at the end stays visible in the text.
TEST_F(ContextMenuTest, ExtraLinesCollapseRepeatsAndRunsOfSeparators) {
    const struct {
        std::vector<std::u16string> lines;
        bool withCustom;
        const char* expected;
    } cases[] = {
        {{u"A", u"", u""}, false, "A|-"},
        {{u"A", u"A", u"B", u"A"}, false, "A|B|A"},
        {{u"A", u"-", u""}, false, "A|-"},
        // The group's own separator counts as the item before the first line.
        {{u"", u"A"}, true, "C|-|A"},
        {{u"-", u"", u"A"}, true, "C|-|A"},
        {{u"C"}, true, "C|-|C"},
        // With nothing before the lines, a leading empty line stays as it is.
        {{u"", u"A"}, false, "-|A"},
    };
    // The custom items are cleared first, or a case without them would inherit those of an earlier
    // one.
    for (const auto& c : cases) {
        lines = c.lines;
        custom.clear();
        if (c.withCustom) custom = {{u"C", false}};
        EXPECT_EQ(Build(), c.expected) << c.expected;
    }
}

// Reads the plan directly, because the text form doesn't show an item's action. The three entries
// are the custom item, a separator at index 1 and the extra line; the size is asserted first so
// that the indexing below can't run past the end.
TEST_F(ContextMenuTest, ExtraLinesAndCustomItemsRunTheCustomItemAction) {
    custom = {{u"Next", false}};
    lines = {u"Help"};
    builtIns = BuiltInMenuEntries(settings, state);
    inputs.builtIns = builtIns;
    inputs.customItems = custom;
    inputs.extraLines = lines;
    const ContextMenuPlan plan = BuildContextMenu(inputs);
    ASSERT_EQ(plan.items.size(), 3u);
    EXPECT_EQ(plan.items[0].action, ContextMenuAction::CustomItem);
    EXPECT_EQ(plan.items[0].caption, u"Next");
    EXPECT_EQ(plan.items[2].action, ContextMenuAction::CustomItem);
    EXPECT_EQ(plan.items[2].caption, u"Help");
}

// The left-out numbers drop Play and the whole last player group, which keeps the texts short. The
// quality is matched without regard to case, so "low" marks Low, but as a whole word, so
// "AutoHigh" marks nothing. Zoom levels 0 and -1 leave Zoom Out disabled and 2 enables it. A setup
// window already showing disables Setup.
TEST_F(ContextMenuTest, MarksFollowThePlayerAndThePreferences) {
    SwitchAllOn();
    inputs.showPlayerItems = true;
    leftOut = {20039, 20025, 20040, 20041};
    const struct {
        const char* quality;
        bool loop;
        ZoomState zoom;
        EngineMenuState state;
        bool setupVisible;
        const char* expected;
    } cases[] = {
        {"low",
         false,
         {0, false},
         {},
         false,
         "Zoom In|Zoom Out~|100%|-|Quality[Low*|Medium|High]|-|Loop|-|Setup|Always on Top|Sound*|Audio*|"
         "Run on Windows startup|Minimize|Maximize|Close"},
        {"Medium",
         true,
         {2, true},
         {1, 1, 1, 1, true},
         true,
         "Zoom In|Zoom Out|100%*|-|Quality[Low|Medium*|High]|-|Loop*|-|Setup~|Always on Top*|Sound|Audio|"
         "Run on Windows startup*|Minimize|Restore|Close"},
        {"AutoHigh",
         false,
         {-1, false},
         {},
         false,
         "Zoom In|Zoom Out~|100%|-|Quality[Low|Medium|High]|-|Loop|-|Setup|Always on Top|Sound*|Audio*|"
         "Run on Windows startup|Minimize|Maximize|Close"},
    };
    // The state has to be replaced before Build(), which works out the marks and the Restore or
    // Maximize caption from it.
    for (const auto& c : cases) {
        inputs.quality2 = Wide(c.quality);
        inputs.loop = c.loop;
        inputs.zoom = c.zoom;
        inputs.setupVisible = c.setupVisible;
        state = c.state;
        EXPECT_EQ(Build(), c.expected) << c.quality;
    }
}

TEST_F(ContextMenuTest, OnlyASwitchOfExactlyOneShowsABuiltInItem) {
    settings.SetByName("MenuSwitches[0]", 2);
    settings.SetByName("MenuSwitches[1]", 1);
    settings.SetByName("MenuItems.SoundSwitch", -1);
    EXPECT_EQ(Build(), "Minimize");
}

// Calls the model directly, since Build() itself fails on a key-only plan. A notification key with
// no variable to set empties the menu even though player and custom items were asked for.
TEST_F(ContextMenuTest, TheMovieThatHandlesTheClickItselfGetsOnlyItsKey) {
    SwitchAllOn();
    inputs.showPlayerItems = true;
    custom = {{u"Next", false}};
    inputs.builtIns = builtIns;
    inputs.menuNotificationKey = 13;
    inputs.menuNotificationVarEmpty = true;
    const ContextMenuPlan plan = BuildContextMenu(inputs);
    EXPECT_TRUE(plan.sendKeyOnly);
    EXPECT_TRUE(plan.items.empty());

    // With a variable to set, the menu shows as usual.
    inputs.menuNotificationVarEmpty = false;
    // Build() also checks that sendKeyOnly is off again, so this covers more than the text.
    EXPECT_NE(Build(), "");
}

// The examples of the menu, from the settings as the builder writes them.
TEST(ContextMenuFromSettings, TheSettingsExamples) {
    const auto wide = [](std::string_view text) { return Wide(text); };
    const auto build = [&](const EngineSettings& settings, const ContextMenuState& state) {
        return MenuText(BuildContextMenu(settings, state, wide).items);
    };

    EngineSettings closeOnly = test::SampleMenuSettings();
    closeOnly.SetByName("MenuSwitches[0]", 1);
    EXPECT_EQ(build(closeOnly, {}), "Close");

    // Copied from closeOnly, so Close stays switched on and ends both texts below.
    EngineSettings zoomLeftOut = closeOnly;
    zoomLeftOut.SetByName("RemovedPlayerMenuCount", 3);
    zoomLeftOut.SetByName("RemovedPlayerMenuIds[0]", 20042);
    zoomLeftOut.SetByName("RemovedPlayerMenuIds[1]", 20030);
    zoomLeftOut.SetByName("RemovedPlayerMenuIds[2]", 20046);
    // An id past the count stays in.
    zoomLeftOut.SetByName("RemovedPlayerMenuIds[3]", 20039);
    ContextMenuState playerItems;
    playerItems.displayRight = 1;
    playerItems.quality2 = u"High";
    EXPECT_EQ(build(zoomLeftOut, playerItems),
              "Quality[Low|Medium|High*]|-|Play|Loop|-|Rewind|Forward|Back|-|Close");
    playerItems.displayRight = 2; // only 1 shows them
    EXPECT_EQ(build(zoomLeftOut, playerItems), "Close");

    // The line breaks after A yield several empty lines, which collapse into one separator.
    EngineSettings lines = test::SampleMenuSettings();
    lines.SetByName("CustomMenuLines", "A\r\n\r\n\r\n");
    EXPECT_EQ(build(lines, {}), "A|-");

    // The separator that ends the custom lines also serves the built-in group, so only one stands
    // before Sound. The mute of 1 takes the mark off Sound.
    ContextMenuState custom;
    custom.customItems = {{u"Next", true}};
    custom.marks.mute = 1;
    lines.SetByName("MenuItems.SoundSwitch", 1);
    EXPECT_EQ(build(lines, custom), "Next*|-|A|-|Sound");
}

} // namespace
} // namespace vt
