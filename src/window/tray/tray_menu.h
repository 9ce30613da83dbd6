#pragma once

#include "commands/channel/internal_commands.h"
#include "config/engine_settings.h"
#include "window/menu/built_in_menu_items.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

// An item carries the main window's internal command (WM_COMMAND with lParam 0).
struct TrayMenuItem {
    InternalCommand command = InternalCommand::Close;
    std::string caption; // single-byte, at most 127 characters
    bool checked = false;
    friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};

struct TrayWindowState {
    bool visible = false;
    bool maximized = false;
};

// The tray menu: the switched-on toggles and Setup, then Minimize and Maximize or Restore while the
// window shows (only Restore while it is hidden), and always Close; captions and marks as in the
// right-click menu.
std::vector<TrayMenuItem> BuildTrayMenu(const EngineSettings& settings, const EngineMenuState& marks,
                                        const TrayWindowState& window);

} // namespace vt
