#pragma once

#include "config/engine_settings.h"
#include "window/menu/built_in_menu_items.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

// The main window's internal commands the tray menu's items carry (WM_COMMAND with lParam 0).
enum TrayCommand : std::uint32_t {
    kTrayAlwaysOnTop = 135,
    kTraySound = 136,
    kTrayRunAtStartup = 137,
    kTrayAudio = 138,
    kTrayRestore = 140,
    kTrayClose = 141,
    kTrayMinimize = 142,
    kTraySetup = 143,
    kTrayMaximize = 144,
};

struct TrayMenuItem {
    std::uint32_t command = 0;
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
