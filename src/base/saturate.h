#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vt {

// A sum or difference worked out in 64 bits, brought back to 32 bits at the nearest end of the range.
inline std::int32_t SaturateInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace vt
