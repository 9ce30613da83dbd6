#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vt {

// What the start-up sets on the player for a `Quality` choice (0 leave, 1 low, 2 medium, 3 high):
// 1 sets Quality to 0, 2 sets Quality2 to "Medium", 3 sets Quality to 1; anything else sets nothing.
struct PlayerQualitySetting {
    std::optional<std::int32_t> Quality;
    std::optional<std::string> Quality2;
};

// The choice is `Quality`[1] for a layered window and `Quality`[0] otherwise.
PlayerQualitySetting StartQuality(std::int32_t normalChoice, std::int32_t layeredChoice, bool layered);

} // namespace vt
