#pragma once

#include "window/tray/tray_menu.h"

#include <vector>
#include <windows.h>

namespace vt {

// Shows the tray menu with its bottom-right corner at point, after bringing owner to the foreground
// and giving it the focus; the chosen item reaches owner as WM_COMMAND with its command number and
// lParam 0.
void ShowTrayMenu(const std::vector<TrayMenuItem>& items, HWND owner, POINT point);

} // namespace vt
