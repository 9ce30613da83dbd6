#pragma once

#include "standin/player/core/matrix.h"
#include "standin/player/core/runtime.h"
#include "standin/player/core/shape.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// Multiplies (in 1/256) and adds colour channels, as a PlaceObject colour transform does.
struct ColourTransform {
    int multR = 256, multG = 256, multB = 256, multA = 256;
    int addR = 0, addG = 0, addB = 0, addA = 0;
    std::uint32_t Apply(std::uint32_t argb) const;
    bool operator==(const ColourTransform&) const = default;
};

// A change to the display list made by a frame.
struct DisplayOp {
    bool remove = false;
    bool move = false;
    std::uint16_t depth = 0;
    std::optional<std::uint16_t> character;
    std::optional<Matrix> matrix;
    std::optional<ColourTransform> colour;
    bool mask = false; // the placement is a clipping layer
};

struct ByteRange {
    std::size_t offset = 0, length = 0;
};

struct Frame {
    std::vector<DisplayOp> ops;
    std::vector<ByteRange> actions; // DoAction bodies, offsets into Movie::data
    std::vector<std::string> labels;
};

struct Movie {
    bool compressed = false;
    int version = 0;
    PixelRect frameTwips;
    double frameRate = 0;
    int headerFrameCount = 0;
    std::optional<std::uint32_t> background; // 0x00RRGGBB
    std::vector<std::uint8_t> data;          // the movie after its 8-byte header, inflated
    std::map<std::uint16_t, Shape> shapes;
    std::vector<Frame> frames; // at least one
};

} // namespace standin
