/*
 * Draws uniform numbers below a bound from the object's own generator.
 */
#include "player/movement/movement_random.h"

namespace vt {

std::int32_t SeededMovementRandom::Below(std::int32_t n) {
    // The distribution requires a lower bound no greater than its upper one.
    if (n <= 0) return 0;
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(generator_);
}

} // namespace vt
