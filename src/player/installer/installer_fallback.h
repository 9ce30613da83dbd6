#pragma once

#include "config/engine_settings.h"
#include "player/player_control.h"
#include "session/session_items.h"

#include <cstdint>
#include <windows.h>

namespace vt {

// The second chance for a missing or too old player: the session's player installer is run and the
// player created again. Handed the window, the settings and the session's items (the installer).
class InstallerFallback {
public:
    InstallerFallback(HWND window, const EngineSettings& settings, const SessionItems& items);
    InstallerFallback(const InstallerFallback&) = delete;
    InstallerFallback& operator=(const InstallerFallback&) = delete;

    // Installs the player and creates it into player; true when a player at least as new as the
    // movie (movieVersion, its SWF version) is there afterwards.
    bool Run(PlayerSlot& player, std::uint8_t movieVersion);

private:
    HWND window_;
    const EngineSettings& settings_;
    const SessionItems& items_;
};

} // namespace vt
