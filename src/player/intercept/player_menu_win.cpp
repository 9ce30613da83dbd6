/*
 * Applies the menu plan to a live Win32 menu and catches the commands its items send.
 * RewritePlayerMenu reads the menu, lets BuildPlayerMenu decide, then deletes and appends.
 * SubclassMenuOwner puts MenuCommandProcedure in front of the owner window's procedure and keeps
 * the old one in a window property, from which it is fetched to pass messages on. The item ids
 * link the two halves, and both rely on Interception() for the engine's side.
 */
#include "player/intercept/player_menu_win.h"

#include "player/intercept/import_interception_state.h"
#include "player/intercept/player_menu.h"
#include "ui/forged_messages.h"
#include "win32/text.h"

#include <string>
#include <vector>

namespace vt {

namespace {

constexpr const wchar_t* kPreviousProcedure = L"VtPlayerMenuPreviousProcedure";
constexpr WPARAM kSubclassQuery = 5;
constexpr LPARAM kSubclassQueryArg = -5;

UINT ServerMessage() {
    static const UINT message = RegisterWindowMessageW(L"CorvaneSRunnerSvrMessage");
    return message;
}

std::vector<PlayerMenuItem> ItemsOf(HMENU menu) {
    std::vector<PlayerMenuItem> items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        PlayerMenuItem item;
        // An item that cannot be read is still listed, as a Command with id 0, because the plan's
        // indices are used as menu positions and must not shift.
        if (GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) {
            if (info.fType & MFT_SEPARATOR)
                item.kind = PlayerMenuItem::Kind::Separator;
            else if (info.hSubMenu)
                item.kind = PlayerMenuItem::Kind::Submenu;
            item.id = static_cast<std::int32_t>(info.wID);
        }
        items.push_back(item);
    }
    return items;
}

LRESULT CALLBACK MenuCommandProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A message recognised here ends at once, reaching neither the previous procedure nor the
    // cleanup under WM_NCDESTROY.
    if (ui::IsForgedLifetimeMessage(window, message)) return 0;
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, kPreviousProcedure));
    if (message == ServerMessage() && wParam == kSubclassQuery && lParam == kSubclassQueryArg)
        return kMenuOwnerSubclassed;
    // Menus send WM_COMMAND with lParam 0, while controls put their window handle there, so
    // control notifications are not mistaken for items.
    if (message == WM_COMMAND && lParam == 0) {
        const UINT id = LOWORD(wParam);
        if (auto command = EngineMenuCommand(id)) {
            // Posting lets this procedure return before the main window handles the command.
            if (auto mainWindow = reinterpret_cast<HWND>(Interception().MainWindow()))
                PostMessageW(mainWindow, WM_COMMAND, *command, 0);
        } else if (IsExtraLineId(id)) {
            // An exception must not leave a window procedure, since the system's calling code
            // cannot handle it.
            try {
                Interception().RunExtraLine(id);
            } catch (...) {
                // Menu actions fail quietly.
            }
        }
    }
    // This is the last message a window receives. The local copy of previous outlives the
    // property, so the message can still be passed on below.
    if (message == WM_NCDESTROY) {
        if (previous) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(window, kPreviousProcedure);
    }
    if (!previous) return DefWindowProcW(window, message, wParam, lParam);
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

} // namespace

void RewritePlayerMenu(HMENU menu) {
    const EngineSettings* settings = Interception().Settings();
    if (!menu || !settings || !IsMenu(menu)) return;
    const std::vector<PlayerMenuItem> items = ItemsOf(menu);
    const PlayerMenuPlan plan = BuildPlayerMenu(items, *settings, Interception().MenuState());
    // Deleting from the highest position down keeps the remaining indices valid. With removed {1,
    // 3}, deleting 1 first would move item 3 to position 2.
    for (auto i = plan.removed.rbegin(); i != plan.removed.rend(); ++i)
        DeleteMenu(menu, static_cast<UINT>(*i), MF_BYPOSITION);
    for (const MenuAddition& addition : plan.appended) {
        if (addition.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            const std::wstring caption = win32::AnsiToWide(addition.caption);
            AppendMenuW(menu, MF_STRING | (addition.checked ? MF_CHECKED : MF_UNCHECKED), addition.id,
                        caption.c_str());
        }
    }
}

void SubclassMenuOwner(HWND owner) {
    if (!owner || !IsWindow(owner)) return;
    // A second pass would store MenuCommandProcedure as its own predecessor, and passing a message
    // on would then recurse without end.
    if (GetPropW(owner, kPreviousProcedure)) return;
    if (SendMessageW(owner, ServerMessage(), kSubclassQuery, kSubclassQueryArg) == kMenuOwnerSubclassed)
        return;
    // The previous procedure is known before the new one can be reached.
    const LONG_PTR previous = GetWindowLongPtrW(owner, GWLP_WNDPROC);
    if (!previous || !SetPropW(owner, kPreviousProcedure, reinterpret_cast<HANDLE>(previous))) return;
    // Since previous was not 0, a result of 0 can only mean failure. Removing the property lets a
    // later call try again.
    if (!SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuCommandProcedure)))
        RemovePropW(owner, kPreviousProcedure);
}

} // namespace vt
