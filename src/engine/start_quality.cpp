/*
 * Maps a quality choice to the one player property to set, leaving both optionals empty unless the
 * choice is 1, 2 or 3.
 */
#include "engine/start_quality.h"

namespace vt {

PlayerQualitySetting StartQuality(std::int32_t normalChoice, std::int32_t layeredChoice, bool layered) {
    PlayerQualitySetting setting;
    switch (layered ? layeredChoice : normalChoice) {
    case 1:
        setting.Quality = 0;
        break;
    case 2:
        setting.Quality2 = "Medium";
        break;
    case 3:
        setting.Quality = 1;
        break;
    default:
        break;
    }
    return setting;
}

} // namespace vt
