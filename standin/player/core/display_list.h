#pragma once

#include "standin/player/core/movie.h"

#include <cstdint>
#include <map>
#include <optional>

namespace standin {

struct Placement {
    std::uint16_t character = 0;
    Matrix matrix;
    std::optional<ColourTransform> colour;
    bool mask = false; // a clipping layer: not drawn
    bool operator==(const Placement&) const = default;
};

// What is on the stage, by depth (drawn from the lowest depth up).
class DisplayList {
public:
    void Apply(const DisplayOp& op);
    void Clear() { items_.clear(); }
    const std::map<std::uint16_t, Placement>& Items() const { return items_; }
    bool operator==(const DisplayList&) const = default;

private:
    std::map<std::uint16_t, Placement> items_;
};

} // namespace standin
