#include "player/installer/installer_fallback.h"

namespace vt {

InstallerFallback::InstallerFallback(HWND window, const EngineSettings& settings, const SessionItems& items)
    : window_(window), settings_(settings), items_(items) {}

bool InstallerFallback::Run(PlayerSlot&, std::uint8_t) {
    // Not built yet: installing the player. Without it there is no second chance.
    return false;
}

} // namespace vt
