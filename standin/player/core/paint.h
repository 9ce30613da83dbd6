#pragma once

#include "standin/player/core/matrix.h"
#include "standin/player/core/movie.h"
#include "standin/player/core/runtime.h"
#include "standin/player/core/shape.h"

#include <array>
#include <cstdint>

namespace standin {

// What a fill paints with, ready for one placement: a colour, a gradient ramp or a picture, with
// the colour transform already applied where it can be.
class Paint {
public:
    // toPixels maps the shape's twips to surface pixels.
    Paint(const FillStyle& fill, const Matrix& toPixels, const ColourTransform& colour, const Movie& movie);
    static Paint Solid(std::uint32_t argb, const ColourTransform& colour);

    bool Visible() const { return kind_ != Kind::Solid || (solid_ >> 24) != 0; }
    // Blends the paint over a row of pixels with the given coverage (and an optional mask row): an
    // opaque surface's, or a layer's of premultiplied pixels that may be transparent.
    void Row(std::uint32_t* row, int y, int x0, int x1, const float* coverage, const float* mask,
             bool layer = false) const;

private:
    Paint() = default;
    template <bool kLayer>
    void RowTo(std::uint32_t* row, int y, int x0, int x1, const float* coverage, const float* mask) const;
    std::uint32_t Sample(double gx, double gy) const; // at a point of the paint's own space

    enum class Kind : std::uint8_t { Solid, Linear, Radial, Focal, Bitmap } kind_ = Kind::Solid;
    std::uint32_t solid_ = 0;               // straight ARGB
    std::array<std::uint32_t, 256> ramp_{}; // premultiplied ARGB
    Matrix inverse_;                        // pixel to gradient square or bitmap pixel
    std::uint8_t spread_ = 0;
    double focal_ = 0;
    const BitmapDef* bitmap_ = nullptr;
    bool repeat_ = true, smooth_ = false;
    ColourTransform colour_;
    bool transformBitmap_ = false;
};

} // namespace standin
