/*
 * Tests how the right-click menu is put together from the player's own items, the extra lines from
 * the settings and the engine's built-in items. The result is a plan: the indices of player items
 * to remove and a list of items to append. Shown applies such a plan to the item list and writes
 * the result as ids, so the cases compare whole menus as text. The later tests cover how extra
 * lines and settings become additions, and how a chosen id is turned back into a caption or a
 * command.
 */
#include "player/intercept/player_menu.h"
#include "tests/native/menu/sample_menu_settings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vt {
namespace {

using Kind = PlayerMenuItem::Kind;

// The stand-in player's menu: Zoom In, Zoom Out, 100%, -, Quality >, -, Play, Loop, -, Rewind,
// Forward, Back, -, Print, About.
std::vector<PlayerMenuItem> PlayerItems() {
    // The submenu carries id -1 here, but a removal list names it by kSubmenuItemId, which is a
    // different number.
    return {{Kind::Command, 20042}, {Kind::Command, 20030}, {Kind::Command, 20046}, {Kind::Separator, 0},
            {Kind::Submenu, -1},    {Kind::Separator, 0},   {Kind::Command, 20039}, {Kind::Command, 20043},
            {Kind::Separator, 0},   {Kind::Command, 20025}, {Kind::Command, 20040}, {Kind::Command, 20041},
            {Kind::Separator, 0},   {Kind::Command, 20027}, {Kind::Command, 20048}};
}

// The menu as the stand-in traces it: ids, separators as 0, submenus as -1.
std::string Shown(const std::vector<PlayerMenuItem>& items, const PlayerMenuPlan& plan) {
    // Walks the items and the removed indices side by side. The indices must be ascending and
    // without repeats: next moves on only when its index comes up, so one that is out of order
    // would block all those after it.
    std::string text;
    std::size_t next = 0;
    auto add = [&](std::int64_t id) {
        if (!text.empty()) text += ',';
        text += std::to_string(id);
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (next < plan.removed.size() && plan.removed[next] == i) {
            ++next;
            continue;
        }
        add(items[i].kind == Kind::Separator ? 0 : items[i].kind == Kind::Submenu ? -1 : items[i].id);
    }
    for (const auto& a : plan.appended) add(a.separator ? 0 : a.id);
    return text;
}

// Builds an ordinary item; the leading false says it is not a separator.
MenuAddition Item(std::uint32_t id, std::string caption, bool checked = false) {
    return {false, id, std::move(caption), checked};
}

// Removing 20039 and 20043 brings the separators on either side of them together, and one of the
// two goes. Separators left at the start or end go as well. Additions follow after one separator,
// with another between the extra lines and the engine's items, but none is put in when nothing
// stands before it. Force 0 drops all the player's items whatever the removal list says.
TEST(PlayerMenu, FiltersTheLeftOutItemsAndTheSeparatorsTheyLeave) {
    const auto items = PlayerItems();
    const std::vector<MenuAddition> extra = {Item(41000, "Next")};
    const std::vector<MenuAddition> engine = {Item(40007, "Setup"), Item(40006, "Close")};
    const struct {
        const char* name;
        std::int32_t force;
        std::vector<std::int32_t> removed;
        std::vector<MenuAddition> extra, engine;
        const char* expected;
    } cases[] = {
        {"nothing left out",
         1,
         {},
         {},
         {},
         "20042,20030,20046,0,-1,0,20039,20043,0,20025,20040,20041,0,20027,20048"},
        {"zoom group and quality go: no leading separator",
         1,
         {20042, 20030, 20046, kSubmenuItemId},
         {},
         {},
         "20039,20043,0,20025,20040,20041,0,20027,20048"},
        {"play group goes: no doubled separator",
         1,
         {20039, 20043},
         {},
         {},
         "20042,20030,20046,0,-1,0,20025,20040,20041,0,20027,20048"},
        {"last group goes: no separator at the end",
         1,
         {20027, 20048},
         {},
         {},
         "20042,20030,20046,0,-1,0,20039,20043,0,20025,20040,20041"},
        {"last group goes, the extra lines follow after one separator",
         1,
         {20027, 20048},
         extra,
         engine,
         "20042,20030,20046,0,-1,0,20039,20043,0,20025,20040,20041,0,41000,0,40007,40006"},
        {"only separators left",
         1,
         {20042, 20030, 20046, -2, 20039, 20043, 20025, 20040, 20041, 20027, 20048},
         {},
         {},
         ""},
        {"only separators left, then the engine's items",
         1,
         {20042, 20030, 20046, -2, 20039, 20043, 20025, 20040, 20041, 20027, 20048},
         {},
         engine,
         "40007,40006"},
        {"no force: the player's items all go", 0, {}, extra, engine, "41000,0,40007,40006"},
        {"no force and nothing of the engine's", 0, {20042}, {}, {}, ""},
        {"a submenu's own id does not remove it",
         1,
         {-1},
         {},
         {},
         "20042,20030,20046,0,-1,0,20039,20043,0,20025,20040,20041,0,20027,20048"},
    };
    for (const auto& c : cases) {
        // The plan holds indices into items, so Shown must be given the same list.
        const PlayerMenuPlan plan = BuildPlayerMenu(items, c.force, c.removed, c.extra, c.engine);
        EXPECT_EQ(Shown(items, plan), c.expected) << c.name;
    }
}

TEST(PlayerMenu, ExtraLineSeparatorsNeverDoubleOrLead) {
    // The extra text begins with an empty line, which turns into a separator with nothing of its
    // own before it.
    const auto items = PlayerItems();
    const std::vector<MenuAddition> extra = ExtraLineItems("\nA\n\n\nB\n");
    // Lines: "", "A", "", "" (left out: same as before), "B".
    ASSERT_EQ(extra.size(), 4u);
    EXPECT_EQ(Shown(items, BuildPlayerMenu(items, 0, {}, extra, {})), "41001,0,41004");
    // Here the player's part loses its last group, and its trailing separator and the text's
    // leading one come out as a single 0 before 41001.
    EXPECT_EQ(Shown(items, BuildPlayerMenu(items, 1, std::vector<std::int32_t>{20027, 20048}, extra, {})),
              "20042,20030,20046,0,-1,0,20039,20043,0,20025,20040,20041,0,41001,0,41004");
}

// The id is 41000 plus the line's index, counted before repeated lines are left out. In
// "A\rA\nB\r\nC" the second A is dropped, and B still gets 41002.
TEST(PlayerMenu, ExtraLinesKeepTheirIndexAsId) {
    const struct {
        const char* text;
        std::vector<MenuAddition> expected;
    } cases[] = {
        {"", {}},
        {"A", {Item(41000, "A")}},
        {"A\r\n\r\n\r\n", {Item(41000, "A"), {true, 41001, "", false}}},
        {"A\rA\nB\r\nC", {Item(41000, "A"), Item(41002, "B"), Item(41003, "C")}},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtraLineItems(c.text), c.expected) << c.text;
    // The lookup goes by line index, so 41001 gives a caption although the menu leaves that
    // repeated line out. 41003 is past the three lines, and 40006 lies below the range.
    EXPECT_EQ(ExtraLineCaption("A\nA\nB", 41001), std::optional<std::string>("A"));
    EXPECT_EQ(ExtraLineCaption("A\nA\nB", 41002), std::optional<std::string>("B"));
    EXPECT_EQ(ExtraLineCaption("A\nA\nB", 41003), std::nullopt);
    EXPECT_EQ(ExtraLineCaption("A", 40006), std::nullopt);
    // Ids stop at 41999.
    std::string many;
    // The number makes every line different; equal neighbours would be left out and spoil the
    // count. 1000 lines use the ids 41000 to 41999, and the last 100 get none.
    for (int i = 0; i < 1100; ++i) many += "L" + std::to_string(i) + "\n";
    const auto lines = ExtraLineItems(many);
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines.back().id, 41999u);
}

// googletest builds a new fixture for each test, so changes to the settings do not carry over.
class EngineMenuItemsTest : public ::testing::Test {
protected:
    void SwitchAllOn() { test::SwitchAllMenuItemsOn(settings); }
    EngineSettings settings = test::SampleMenuSettings();
};

// The order is that of the menu, not of the ids: 40015 comes before 40014. Sound and Audio are
// checked when their mute value is 0, so mute = 0 gives a check and audioMute = 1 gives none.
TEST_F(EngineMenuItemsTest, ComeInTheirOrderWithTheirIdsAndChecks) {
    SwitchAllOn();
    EngineMenuState state;
    state.alwaysOnTop = 1;
    state.mute = 0;
    state.audioMute = 1;
    state.windowsStartup = 0;
    EXPECT_EQ(EngineMenuItems(settings, state),
              (std::vector<MenuAddition>{
                  Item(40007, "Setup"), Item(40012, "Always on Top", true), Item(40013, "Sound", true),
                  Item(40015, "Audio", false), Item(40014, "Run on Windows startup", false),
                  Item(40008, "Minimize"), Item(40009, "Maximize"), Item(40006, "Close")}));
    // Flips all the states: Always on Top and Sound lose their checks, Audio and startup gain
    // theirs, and the last value turns Maximize into Restore.
    state = {0, 1, 0, 1, true};
    const auto items = EngineMenuItems(settings, state);
    EXPECT_FALSE(items[1].checked);
    EXPECT_FALSE(items[2].checked);
    EXPECT_TRUE(items[3].checked);
    EXPECT_TRUE(items[4].checked);
    EXPECT_EQ(items[6].caption, "Restore");
}

// A switch value of 7 shows the item just as 1 does. Slot 0 of MenuSwitches belongs to Close,
// which still comes last.
TEST_F(EngineMenuItemsTest, OnlySwitchedOnItemsAndCaptionsOfAtMost127) {
    settings.SetByName("MenuSwitches[0]", 1);
    settings.SetByName("MenuItems.SoundSwitch", 7);
    settings.SetByName("MenuItems.SoundCaption", std::string(127, 's'));
    const auto items = EngineMenuItems(settings, {});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 40013u);
    EXPECT_EQ(items[0].caption, std::string(127, 's'));
    EXPECT_EQ(items[1].id, 40006u);
}

// Runs the whole path from settings to menu. Ids 20027 and 20048 take out the last group and -2
// the submenu, whose two separators shrink to one. The two extra lines follow, then Close, the one
// engine item switched on.
TEST_F(EngineMenuItemsTest, TheSettingsDriveTheWholeMenu) {
    settings.SetByName("RightClickMenuForce", 1);
    settings.SetByName("RemovedPlayerMenuCount", 3);
    settings.SetByName("RemovedPlayerMenuIds[0]", 20027);
    settings.SetByName("RemovedPlayerMenuIds[1]", 20048);
    settings.SetByName("RemovedPlayerMenuIds[2]", -2);
    settings.SetByName("RemovedPlayerMenuIds[3]", 20042); // past the count: stays
    settings.SetByName("CustomMenuLines", "Next\r\nPrevious");
    settings.SetByName("MenuSwitches[0]", 1);
    const auto items = PlayerItems();
    EXPECT_EQ(Shown(items, BuildPlayerMenu(items, settings, {})),
              "20042,20030,20046,0,20039,20043,0,20025,20040,20041,0,41000,41001,0,40006");
    // A negative count gives an empty list, and one that is too large is cut to 101 entries.
    settings.SetByName("RemovedPlayerMenuCount", -1);
    EXPECT_TRUE(RemovedPlayerMenuIdList(settings).empty());
    settings.SetByName("RemovedPlayerMenuCount", 5000);
    EXPECT_EQ(RemovedPlayerMenuIdList(settings).size(), 101u);
}

// The commands do not follow the order of the ids: 40007 gives 143 but 40008 gives 142, so a fixed
// offset would not do. Ids in the gap, extra lines and the player's own ids have no command here.
TEST(PlayerMenu, EngineItemsBecomeTheMainWindowsCommands) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{40006, 141}, {40007, 143}, {40008, 142},
                                                             {40009, 144}, {40012, 135}, {40013, 136},
                                                             {40014, 137}, {40015, 138}};
    for (const auto& [id, command] : cases)
        EXPECT_EQ(EngineMenuCommand(id), std::optional<std::uint32_t>(command));
    for (std::uint32_t id : {40010u, 40011u, 41000u, 20042u})
        EXPECT_EQ(EngineMenuCommand(id), std::nullopt) << id;
    // Both ends of the range, 41000 and 41999, belong to the extra lines.
    EXPECT_TRUE(IsExtraLineId(41000));
    EXPECT_TRUE(IsExtraLineId(41999));
    EXPECT_FALSE(IsExtraLineId(42000));
    EXPECT_FALSE(IsExtraLineId(40999));
}

} // namespace
} // namespace vt
