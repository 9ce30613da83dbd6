/*
 * Opens real popup menus through TrackContextMenu and ShowTrayMenu and checks both what they show
 * and what a choice yields. The test is blocked while a menu is open, so the owner window drives
 * it: on the menu's first idle message it writes the items down as text and posts the prepared
 * keys. Keys must therefore be set before a menu opens. Afterwards the tests compare that text,
 * and then the returned entry or the WM_COMMAND the owner received.
 */
#include "ui/message_loop.h"
#include "ui/window.h"
#include "window/menu/context_menu_win.h"
#include "window/tray/tray_menu_win.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace vt {
namespace {

using namespace std::chrono_literals;

constexpr int kAttempts = 5;

// Owns the menus under test: when a menu waits for input it notes what the menu shows, then plays
// the keys the test gave.
class MenuOwner : public ui::Window {
public:
    MenuOwner() {
        Create(class_, L"menu owner", WS_OVERLAPPEDWINDOW, 0, {50, 50, 200, 150});
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    }
    // Destroyed here, while the vectors and this class's HandleMessage still exist for messages
    // that arrive during destruction.
    ~MenuOwner() override { Destroy(); }

    std::vector<UINT> keys;
    // Empty also means that no menu has waited for input yet; HandleMessage and the retry loops
    // both rely on that.
    std::string shown;
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) override {
        // Idle messages come again after keys and for submenus; only the first one, with shown
        // still empty, is described and answered.
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU && shown.empty()) {
            const auto window = reinterpret_cast<HWND>(lParam);
            // For MSGF_MENU, lParam is the menu's window, which gives up its HMENU on MN_GETHMENU.
            Describe(reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0)));
            for (UINT key : keys) PostMessageW(window, WM_KEYDOWN, key, 0);
            keys.clear();
        }
        if (message == WM_COMMAND) commands.emplace_back(wParam, lParam);
        return false;
    }

private:
    // Appends the items joined by '|': '-' for a separator, '*' for checked, '~' for grayed, and a
    // submenu in brackets.
    void Describe(HMENU menu) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            if (!shown.empty()) shown += '|';
            wchar_t text[128] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            if (state & MF_SEPARATOR) {
                shown += '-';
                continue;
            }
            // Narrowing keeps the low byte, so U+00E4 becomes the single byte E4.
            for (const wchar_t* c = text; *c; ++c) shown += static_cast<char>(*c);
            if (state & MF_CHECKED) shown += '*';
            if (state & MF_GRAYED) shown += '~';
            if (HMENU sub = GetSubMenu(menu, i)) {
                // The text so far is set aside so that the submenu's first item gets no leading
                // '|': "Quality" and "Low|High*" join to "Quality[Low|High*]".
                const std::string outer = std::move(shown);
                shown.clear();
                Describe(sub);
                shown = outer + "[" + shown + "]";
            }
        }
    }

    ui::WindowClass class_{L"VtMenuTestOwner"};
};

ContextMenuEntry Item(std::u16string caption, ContextMenuAction action, bool checked = false,
                      bool enabled = true) {
    ContextMenuEntry entry;
    entry.caption = std::move(caption);
    entry.action = action;
    entry.checked = checked;
    entry.enabled = enabled;
    return entry;
}

ContextMenuEntry Separator() {
    ContextMenuEntry entry;
    entry.separator = true;
    entry.caption.assign(1, u'-');
    return entry;
}

std::vector<ContextMenuEntry> Plan() {
    ContextMenuEntry quality = Item(u"Quality", ContextMenuAction::None);
    quality.submenu = {Item(u"Low", ContextMenuAction::QualityLow),
                       Item(u"High", ContextMenuAction::QualityHigh, true)};
    ContextMenuEntry close = Item(u"Close", ContextMenuAction::BuiltIn);
    close.builtIn = BuiltInMenuItem::Close;
    return {Item(u"Zoom In", ContextMenuAction::ZoomIn),
            Item(u"Zoom Out", ContextMenuAction::ZoomOut, false, false),
            Separator(),
            quality,
            Separator(),
            Item(u"N\u00e4chste", ContextMenuAction::CustomItem, true),
            close};
}

TEST(ContextMenuWin, ShowsThePlanAndGivesTheChosenEntry) {
    MenuOwner owner;
    // Three downs reach Quality, passing the grayed Zoom Out; right opens its submenu on Low, and
    // one more down selects High.
    const struct {
        std::vector<UINT> keys;
        std::optional<ContextMenuAction> action;
        std::u16string caption;
    } cases[] = {
        {{VK_DOWN, VK_RETURN}, ContextMenuAction::ZoomIn, u"Zoom In"},
        // Down passes over separators; the grayed item takes a step but cannot be chosen.
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, ContextMenuAction::BuiltIn, u"Close"},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, ContextMenuAction::QualityHigh, u"High"},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, ContextMenuAction::CustomItem, u"N\u00e4chste"},
        {{VK_ESCAPE}, std::nullopt, u""},
    };
    for (const auto& c : cases) {
        std::optional<ContextMenuEntry> chosen;
        // Another program taking the foreground closes a menu before it waits for input; it is opened
        // again then.
        for (int attempt = 0; attempt < kAttempts && (attempt == 0 || owner.shown.empty()); ++attempt) {
            owner.shown.clear();
            // Refilled on every attempt, because HandleMessage empties the keys once it has posted
            // them.
            owner.keys = c.keys;
            chosen = TrackContextMenu(Plan(), owner.Handle(), {60, 60});
        }
        // The literal is split because "\xE4c" would read the c as another hex digit.
        EXPECT_EQ(owner.shown, "Zoom In|Zoom Out~|-|Quality[Low|High*]|-|N\xE4"
                               "chste*|Close");
        ASSERT_EQ(chosen.has_value(), c.action.has_value());
        if (!chosen) continue;
        EXPECT_EQ(chosen->action, *c.action);
        EXPECT_EQ(chosen->caption, c.caption);
    }
    // The choice comes back only as the return value; no WM_COMMAND reaches the owner.
    EXPECT_TRUE(owner.commands.empty());
}

TEST(TrayMenuWin, TheChoiceReachesTheWindowAsItsCommand) {
    MenuOwner owner;
    for (int attempt = 0; attempt < kAttempts && (attempt == 0 || owner.shown.empty()); ++attempt) {
        owner.keys = {VK_DOWN, VK_DOWN, VK_RETURN};
        ShowTrayMenu({{InternalCommand::Sound, "Sound", true},
                      {InternalCommand::Restore, "Restore", false},
                      {InternalCommand::Close, "Close", false}},
                     owner.Handle(), {150, 150});
        // A posted command reaches HandleMessage only when messages are pumped.
        ui::PumpMessagesFor(100ms);
    }
    EXPECT_EQ(owner.shown, "Sound*|Restore|Close");
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0].first, static_cast<WPARAM>(InternalCommand::Restore));
    EXPECT_EQ(owner.commands[0].second, 0);
}

} // namespace
} // namespace vt
