#pragma once

#include "config/engine_settings.h"

#include <cstdint>
#include <vector>

namespace vt {

// The player's command numbers the settings leave out of both the right-click menu and the player's
// own menu: the first RemovedPlayerMenuCount entries of RemovedPlayerMenuIds (at most all of them).
std::vector<std::int32_t> RemovedPlayerMenuIdList(const EngineSettings& settings);

} // namespace vt
