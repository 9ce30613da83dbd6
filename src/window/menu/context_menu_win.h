#pragma once

#include "window/menu/context_menu_model.h"

#include <optional>
#include <vector>
#include <windows.h>

namespace vt {

// Shows the right-click menu at point (screen coordinates) for owner and waits for the choice: the
// chosen entry, or none when the menu was dismissed. Owner gets the menu's notices but no WM_COMMAND.
std::optional<ContextMenuEntry> TrackContextMenu(const std::vector<ContextMenuEntry>& items, HWND owner,
                                                 POINT point);

} // namespace vt
