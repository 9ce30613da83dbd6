/*
 * Shows the player's context menu and returns the command chosen from it. The menu is built from
 * the given state, tracked until it closes and logged; the choice is then taken from the owner's
 * message queue, where tracking posted it. A command that isn't the player's stays queued for the
 * owner.
 */
#include "standin/player/context_menu.h"

#include "standin/player/trace_log.h"

#include <string>

namespace standin {

namespace {

// Destroys the menu whichever way ShowPlayerMenu returns.
struct MenuHolder {
    HMENU menu = nullptr;
    ~MenuHolder() {
        if (menu) DestroyMenu(menu);
    }
};

void Add(HMENU menu, UINT id, const wchar_t* text, bool checked = false) {
    AppendMenuW(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), id, text);
}

void Separator(HMENU menu) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

bool IsPlayerCommand(UINT id) {
    switch (id) {
    case kMenuZoomIn:
    case kMenuZoomOut:
    case kMenuShowAll:
    case kMenuQualityLow:
    case kMenuQualityMedium:
    case kMenuQualityHigh:
    case kMenuPlay:
    case kMenuLoop:
    case kMenuRewind:
    case kMenuForward:
    case kMenuBack:
    case kMenuPrint:
    case kMenuAbout:
        return true;
    default:
        return false;
    }
}

// Lists the ids of the top level only, separated by commas. A separator shows as 0 and the Quality
// submenu as -1, because GetMenuItemID has no id for an item that opens a submenu.
std::string MenuIds(HMENU menu) {
    std::string ids;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (!ids.empty()) ids.push_back(',');
        ids += std::to_string(static_cast<int>(GetMenuItemID(menu, i)));
    }
    return ids;
}

} // namespace

std::optional<UINT> ShowPlayerMenu(HWND owner, POINT screen, const PlayerMenuState& state) {
    MenuHolder holder;
    holder.menu = CreatePopupMenu();
    HMENU menu = holder.menu;
    if (!menu) return std::nullopt;
    if (state.full) {
        Add(menu, kMenuZoomIn, L"Zoom In");
        Add(menu, kMenuZoomOut, L"Zoom Out");
        Add(menu, kMenuShowAll, L"100%");
        Separator(menu);
        if (HMENU quality = CreatePopupMenu()) {
            // A quality other than 0, 1 or 2 leaves all three unmarked.
            Add(quality, kMenuQualityLow, L"Low", state.quality == 0);
            Add(quality, kMenuQualityMedium, L"Medium", state.quality == 1);
            Add(quality, kMenuQualityHigh, L"High", state.quality == 2);
            // Once appended the submenu belongs to the menu and is destroyed with it.
            if (!AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(quality), L"Quality"))
                DestroyMenu(quality);
        }
        Separator(menu);
        Add(menu, kMenuPlay, L"Play", state.playing);
        Add(menu, kMenuLoop, L"Loop", state.loop);
        Separator(menu);
        Add(menu, kMenuRewind, L"Rewind");
        Add(menu, kMenuForward, L"Forward");
        Add(menu, kMenuBack, L"Back");
        Separator(menu);
        Add(menu, kMenuPrint, L"Print...");
    }
    Add(menu, kMenuAbout, L"About");
    // Without TPM_RETURNCMD the choice isn't the return value but is posted to owner as
    // WM_COMMAND.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
    TraceLine({"menu", MenuIds(menu)});
    MSG message;
    // Looked at first and removed only when it is a menu command of the player. A null owner is
    // ruled out because the peek would then cover the whole thread's messages. A nonzero lParam
    // means the message came from a control.
    if (owner && PeekMessageW(&message, owner, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) &&
        IsPlayerCommand(LOWORD(message.wParam)) && message.lParam == 0) {
        PeekMessageW(&message, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE);
        return LOWORD(message.wParam);
    }
    return std::nullopt;
}

} // namespace standin
