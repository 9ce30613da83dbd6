#pragma once

#include "player/movement/movement_desktop.h"

#include <cstdint>
#include <random>

namespace vt {

// Uniform numbers from a generator seeded once per run.
class SeededMovementRandom : public MovementRandom {
public:
    SeededMovementRandom() : generator_(std::random_device{}()) {}
    explicit SeededMovementRandom(std::uint32_t seed) : generator_(seed) {}
    std::int32_t Below(std::int32_t n) override;

private:
    std::mt19937 generator_;
};

} // namespace vt
