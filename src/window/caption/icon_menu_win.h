#pragma once

#include "window/caption/caption_rules.h"

#include <windows.h>

namespace vt {

// Enables or greys Restore, Maximize, Size and Move of a window menu as the rules give them.
void PrepareIconMenu(HMENU menu, const IconMenuItems& items);

// Opens the window's system menu at a screen point, with the system-menu style bit added for the
// moment, and posts the chosen command to the window as WM_SYSCOMMAND. The style is put back
// afterwards, whatever was chosen.
void ShowIconWindowMenu(HWND window, POINT at, const IconMenuItems& items);

} // namespace vt
