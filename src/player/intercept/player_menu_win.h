#pragma once

#include <windows.h>

namespace vt {

// Rewrites the player's context menu in place before it shows (the player's items the settings leave
// in, the extra lines, the engine's items). Leaves it alone while no settings are known.
void RewritePlayerMenu(HMENU menu);

// Gives the owner window of the player's menu the engine's menu command procedure, once: the engine's
// items reach the main window as its internal commands and the extra lines run their action. A window
// that already has it answers the registered query message (wParam 5, lParam -5) with -1696.
void SubclassMenuOwner(HWND owner);

// The answer of a window that has the menu command procedure.
inline constexpr LRESULT kMenuOwnerSubclassed = -1696;

} // namespace vt
