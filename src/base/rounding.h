#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vt {

// Rounds to the nearest whole number with halves going to the even neighbour (2.5 gives 2, 3.5
// gives 4), as the run-time library's Round does; kept within the 32-bit range, NaN gives 0.
inline std::int32_t RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    const double whole = std::round(value);
    // std::round takes halves away from zero; step back where that left an odd number.
    double even = whole;
    if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(whole, 2.0) != 0.0)
        even = whole - (value > 0 ? 1.0 : -1.0);
    return static_cast<std::int32_t>(std::clamp(even, kLow, kHigh));
}

} // namespace vt
