#pragma once

#include <optional>
#include <windows.h>

namespace standin {

// Command ids of the player's own context menu.
enum PlayerMenuId : UINT {
    kMenuZoomIn = 20042,
    kMenuZoomOut = 20030,
    kMenuShowAll = 20046,
    kMenuQualityLow = 20022,
    kMenuQualityMedium = 20023,
    kMenuQualityHigh = 20024,
    kMenuPlay = 20039,
    kMenuLoop = 20043,
    kMenuRewind = 20025,
    kMenuForward = 20040,
    kMenuBack = 20041,
    kMenuPrint = 20027,
    kMenuAbout = 20048,
};

struct PlayerMenuState {
    bool full = true; // false: only About, as when the host turned the menu off
    bool playing = false;
    bool loop = false;
    int quality = 2; // 0 low, 1 medium, 2 high
};

// Tracks the player's menu at a screen point with the host window as owner and traces "menu <ids>",
// the ids the menu held when tracking ended: separators as 0, submenus as -1. The chosen command is
// posted to the owner as usual; when it is one of the player's own it is taken back out of the
// owner's queue and returned, so a host that added items of its own still gets those.
std::optional<UINT> ShowPlayerMenu(HWND owner, POINT screen, const PlayerMenuState& state);

} // namespace standin
