/*
 * Checks the data behind a tray icon and the rule that turns mouse messages into reactions. A
 * record is built from the base name, and a balloon parsed from comma-separated text is then laid
 * over it. The mouse rule is fed sequences of messages, since its answer to one can depend on
 * those before it.
 */
#include "window/tray/tray_icon_record.h"
#include "window/tray/tray_mouse_rule.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(TrayIconRecord, AddsWithMessageIconAndTheBaseNameAsTip) {
    const TrayIconRecord record = TrayIconRecordFor(u"Game");
    // 7 is NIF_MESSAGE, NIF_ICON and NIF_TIP together (1 + 2 + 4).
    EXPECT_EQ(record.flags, 0x07u);
    EXPECT_EQ(record.tip, u"Game");
    EXPECT_EQ(TrayIconRecord::kIconId, 100u);
    EXPECT_EQ(TrayIconRecord::kCallbackMessage, 1054u);
    // The shell's tip field has room for 128 characters including the terminator, so 300 are cut
    // to 127.
    EXPECT_EQ(TrayIconRecordFor(std::u16string(300, u'n')).tip.size(), 127u);
}

TEST(TrayIconRecord, ABalloonChangesOnlyTheBalloonMembers) {
    TrayIconRecord record = TrayIconRecordFor(u"Game");
    ApplyBalloon(record, MakeBalloonRecord(u"Saved," + std::u16string(100, u't') + u",warning,false"));
    // The flags are replaced rather than added to, so the shell is told to take over the balloon
    // alone, although the tip stays in the record.
    EXPECT_EQ(record.flags, TrayIconRecord::kInfoFlag);
    EXPECT_EQ(record.info, u"Saved");
    EXPECT_EQ(record.infoTitle, std::u16string(63, u't'));
    // 2 is NIIF_WARNING, from the word warning, and 0x10 is NIIF_NOSOUND, from the closing false.
    EXPECT_EQ(record.infoFlags, 2u | 0x10u);
    EXPECT_EQ(record.timeoutMs, 10000u);
    EXPECT_EQ(record.tip, u"Game");
    // Texts longer than the record holds are cut.
    ApplyBalloon(record, MakeBalloonRecord(std::u16string(400, u'w') + u"," + std::u16string(400, u'w')));
    EXPECT_EQ(record.info.size(), 255u);
    EXPECT_EQ(record.infoTitle.size(), 63u);
}

TEST(TrayMouseRule, TheMenuWaitsForTheDelayAndADoubleClickNeverOpensIt) {
    using R = TrayMouseRule::Reaction;
    const R none{};
    const R menu{true, false, false, false};
    // Both double-click reactions set the second flag; the third goes with a visible window and
    // the fourth with a hidden one.
    const R toTop{false, true, true, false};
    const R restore{false, true, false, true};
    const struct {
        const char* name;
        bool leftOpensMenu;
        bool visible;
        std::vector<std::pair<std::uint32_t, R>> steps;
    } cases[] = {
        {"right release opens the menu",
         false,
         true,
         {{kTrayRightButtonUp, menu}, {kTrayRightButtonUp, menu}}},
        {"left release opens nothing", false, true, {{kTrayLeftButtonUp, none}}},
        {"left double click on a visible window",
         false,
         true,
         {{kTrayLeftButtonUp, none}, {kTrayLeftDoubleClick, toTop}, {kTrayLeftButtonUp, none}}},
        {"left double click on a hidden window", false, false, {{kTrayLeftDoubleClick, restore}}},
        {"the right menu still opens after a double click",
         false,
         false,
         {{kTrayLeftDoubleClick, restore}, {kTrayLeftButtonUp, none}, {kTrayRightButtonUp, menu}}},
        {"left button as menu button", true, true, {{kTrayLeftButtonUp, menu}, {kTrayRightButtonUp, none}}},
        {"left button as menu button: a double click cancels and its release is dropped",
         true,
         false,
         {{kTrayLeftButtonUp, menu},
          {kTrayLeftDoubleClick, restore},
          {kTrayLeftButtonUp, none},
          {kTrayLeftButtonUp, menu}}},
        {"other messages do nothing", false, true, {{0x0200, none}, {0x0201, none}, {0x0204, none}}},
    };
    for (const auto& c : cases) {
        // Each case needs a new rule because a double click is remembered: the next left release
        // gives nothing, and the one after that opens the menu again.
        TrayMouseRule rule;
        int step = 0;
        for (const auto& [message, expected] : c.steps)
            EXPECT_EQ(rule.OnMouseMessage(message, c.leftOpensMenu, c.visible), expected)
                << c.name << ", step " << step++;
    }
    EXPECT_EQ(TrayMenuDelay(500), 250u);
}

} // namespace
} // namespace vt
