/*
 * Reads the left-out command numbers from the settings into a list, in stored order.
 */
#include "window/menu/left_out_numbers.h"

#include <algorithm>
#include <cstddef>

namespace vt {

namespace {
constexpr std::size_t kRemovedIdSlots = 101;
} // namespace

std::vector<std::int32_t> RemovedPlayerMenuIdList(const EngineSettings& settings) {
    const std::int32_t count = settings.RemovedPlayerMenuCount();
    // The sign is tested before the cast, since a negative count would turn into a huge size. So
    // -3 gives 0 entries and 150 gives 101.
    const std::size_t n =
        count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count), kRemovedIdSlots);
    std::vector<std::int32_t> ids;
    ids.reserve(n);
    for (std::size_t i = 0; i < n; ++i) ids.push_back(settings.RemovedPlayerMenuIds(i));
    return ids;
}

} // namespace vt
