#pragma once

#include "swf/bit_reader.h"

#include <cstdint>
#include <vector>

namespace vt::swf {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0xFF;
    bool operator==(const Rgba&) const = default;
};

// A RECT in twips.
struct TwipsRect {
    std::int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool operator==(const TwipsRect&) const = default;
};

// A MATRIX: scale and rotate/skew in 16.16 fixed point where stored, translation in twips.
// x' = scaleX*x + rotateSkew1*y + translateX, y' = rotateSkew0*x + scaleY*y + translateY.
struct Matrix {
    double scaleX = 1, scaleY = 1;
    double rotateSkew0 = 0, rotateSkew1 = 0;
    std::int32_t translateX = 0, translateY = 0;
    bool operator==(const Matrix&) const = default;
};

// A CXFORM or CXFORMWITHALPHA: channels are multiplied by mult/256, then add is added.
struct ColourTransform {
    std::int16_t multR = 256, multG = 256, multB = 256, multA = 256;
    std::int16_t addR = 0, addG = 0, addB = 0, addA = 0;
    bool operator==(const ColourTransform&) const = default;
};

// Readers of the records. Each starts at a byte boundary and leaves the reader at one.
TwipsRect ReadRect(BitReader& in);
Matrix ReadMatrix(BitReader& in);
ColourTransform ReadColourTransform(BitReader& in, bool withAlpha);
Rgba ReadRgb(BitReader& in);
Rgba ReadRgba(BitReader& in);

// Writers of the same records, appending to out (fields of the smallest width that holds them).
void WriteRect(std::vector<std::uint8_t>& out, std::int32_t xmin, std::int32_t xmax, std::int32_t ymin,
               std::int32_t ymax);
void WriteMatrix(std::vector<std::uint8_t>& out, const Matrix& matrix);
void WriteColourTransform(std::vector<std::uint8_t>& out, const ColourTransform& transform, bool withAlpha);

} // namespace vt::swf
