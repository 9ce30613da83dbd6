#pragma once

#include "config/engine_settings.h"
#include "player/player_control.h"
#include "session/session_items.h"

#include <cstdint>
#include <optional>
#include <string>
#include <windows.h>

namespace vt {

// The second chance for a missing or too old player: the session's player installer is run, or the
// browser opens a page that installs one, and the player is created again. Handed the window (the
// boxes' owner), the settings and the session's items (the installer, extracted on demand).
class InstallerFallback {
public:
    InstallerFallback(HWND window, const EngineSettings& settings, SessionItems& items);
    InstallerFallback(const InstallerFallback&) = delete;
    InstallerFallback& operator=(const InstallerFallback&) = delete;

    // Offers the installation and creates the player into player again; true when there is a player
    // afterwards, even one still older than the movie (movieVersion, its SWF version), which start-up
    // then goes on with.
    bool Run(PlayerSlot& player, std::uint8_t movieVersion);

private:
    // The session read again for the installer only, into the temporary folder; its path.
    std::optional<std::string> ExtractInstaller(const std::string& temporaryFolder);

    HWND window_;
    const EngineSettings& settings_;
    SessionItems& items_;
};

} // namespace vt
