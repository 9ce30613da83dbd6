/*
 * Turns a fill style into colours and blends them into rows of pixels, weighted by coverage and an
 * optional mask. The constructor does the work that all pixels share: it inverts the fill's
 * matrix, bakes a gradient into a 256-step ramp or finds the bitmap. Row then walks a span, maps
 * pixel centres back into the fill's space and asks Sample for each colour, while a solid paint
 * uses one colour throughout. Colour transforms work on straight colours, so premultiplying comes
 * after them. A bitmap paint points into the movie's characters, so the movie must outlive it.
 */
#include "standin/player/core/paint.h"

#include <algorithm>
#include <cmath>

namespace standin {
namespace {

// Scales each channel by alpha, rounded to nearest, so that none exceeds alpha. For 0x80FF0000,
// red becomes (255 * 128 + 127) / 255 = 128, giving 0x80800000.
std::uint32_t Premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    auto c = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return a << 24 | c(16) | c(8) | c(0);
}

// Premultiplied source over an opaque destination, weighted by w (0..256): a convex blend of the
// source's own colour and the destination, rounded to nearest.
inline std::uint32_t Over(std::uint32_t dst, std::uint32_t src, std::uint32_t w) {
    // Full weight is 255 * 256 = 65280. Opaque white at w = 128 over black has alpha 32640 and
    // gives (255 * 128 * 255 + 32640) / 65280 = 128 in each channel.
    const std::uint32_t alpha = (src >> 24) * w; // 0..65280
    const std::uint32_t keep = 65280 - alpha;
    auto c = [&](int shift) {
        const std::uint32_t s = ((src >> shift) & 0xFF) * w * 255;
        const std::uint32_t d = ((dst >> shift) & 0xFF) * keep;
        // The cap matters only for a source channel larger than its alpha, which would otherwise
        // spill into the next channel.
        return std::min<std::uint32_t>(255, (s + d + 32640) / 65280) << shift;
    };
    return 0xFF000000u | c(16) | c(8) | c(0);
}

// The same over a layer of premultiplied pixels that may be transparent: alpha blends too.
inline std::uint32_t OverLayer(std::uint32_t dst, std::uint32_t src, std::uint32_t w) {
    const std::uint32_t keep = 65280 - (src >> 24) * w;
    auto c = [&](int shift) {
        const std::uint32_t s = ((src >> shift) & 0xFF) * w * 255;
        const std::uint32_t d = ((dst >> shift) & 0xFF) * keep;
        return std::min<std::uint32_t>(255, (s + d + 32640) / 65280) << shift;
    };
    // Alpha takes the same formula as the colours, which keeps the result premultiplied: opaque
    // white at w = 128 over an empty pixel gives 0x80808080.
    return c(24) | c(16) | c(8) | c(0);
}

template <bool kLayer> inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, std::uint32_t w) {
    if constexpr (kLayer)
        return OverLayer(dst, src, w);
    else
        return Over(dst, src, w);
}

// Blends each channel separately, alpha included. t has to lie in 0..1, or a channel could leave
// its eight bits.
std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(x + (y - x) * t)) << shift;
    }
    return out;
}

double Spread(double t, std::uint8_t spread) {
    if (!(t == t)) return 0; // NaN
    if (spread == 1) {       // reflect
        t = std::fmod(std::fabs(t), 2.0);
        return t > 1 ? 2 - t : t;
    }
    if (spread == 2) return t - std::floor(t); // repeat
    return std::clamp(t, 0.0, 1.0);
}

// A colour transform applied to a premultiplied colour.
std::uint32_t TransformPremultiplied(std::uint32_t p, const ColourTransform& t) {
    const std::uint32_t a = p >> 24;
    // With alpha 0 there is no colour to recover and multiplying cannot raise it, so only an added
    // alpha can make the pixel visible.
    if (a == 0) {
        if (t.addA <= 0) return 0;
    }
    // Divides alpha back out before the transform: a channel of 64 at alpha 128 becomes (64 * 255
    // + 64) / 128 = 128.
    std::uint32_t straight = a << 24;
    if (a > 0)
        for (int shift = 0; shift < 24; shift += 8)
            straight |= std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) /
                                                         std::max<std::uint32_t>(a, 1))
                        << shift;
    return Premultiply(t.Apply(straight));
}

} // namespace

Paint Paint::Solid(std::uint32_t argb, const ColourTransform& colour) {
    Paint p;
    p.kind_ = Kind::Solid;
    // Kept straight; Sample and RowTo premultiply it when they use it.
    p.solid_ = colour.Apply(argb);
    return p;
}

Paint::Paint(const FillStyle& fill, const Matrix& toPixels, const ColourTransform& colour,
             const Movie& movie) {
    colour_ = colour;
    switch (fill.type) {
    case FillStyle::Type::Solid:
        kind_ = Kind::Solid;
        solid_ = colour.Apply(fill.argb);
        return;
    case FillStyle::Type::Linear:
    case FillStyle::Type::Radial:
    case FillStyle::Type::Focal: {
        kind_ = fill.type == FillStyle::Type::Linear   ? Kind::Linear
                : fill.type == FillStyle::Type::Radial ? Kind::Radial
                                                       : Kind::Focal;
        spread_ = fill.spread;
        focal_ = fill.focal;
        // Then applies fill.matrix first and toPixels second, so the inverse leads from pixels to
        // fill space. A matrix that cannot be inverted yields the identity.
        inverse_ = fill.matrix.Then(toPixels).Inverse();
        // The ramp: 256 steps between the stops, the colour transform applied to each stop. A stop
        // whose ratio does not rise above the one before it takes the next step (none past the
        // last), and each step shows the first stop that reaches it: stops out of order cut hard.
        std::vector<GradientStop> stops = fill.stops;
        // A gradient without stops paints opaque black, and the code below can count on having a
        // first and a last stop.
        if (stops.empty()) stops.push_back({0, 0xFF000000u});
        std::vector<int> at(stops.size());
        for (std::size_t k = 0; k < stops.size(); ++k) {
            stops[k].argb = colour.Apply(stops[k].argb);
            // Ratios 0, 200, 100, 255 land on steps 0, 200, 201, 255: the third stop follows the
            // second at once, which makes the hard cut.
            at[k] = k == 0 ? stops[k].ratio : std::min(255, std::max<int>(stops[k].ratio, at[k - 1] + 1));
        }
        for (int i = 0; i < 256; ++i) {
            // Finds the first stop at or beyond step i. Index 0 means the step is not past the
            // first stop, and stops.size() means it lies beyond the last.
            const auto reached = std::find_if(at.begin(), at.end(), [i](int r) { return r >= i; });
            const auto k = static_cast<std::size_t>(reached - at.begin());
            std::uint32_t c = stops.back().argb;
            if (k == 0) {
                c = stops.front().argb;
            } else if (k < stops.size()) {
                // The stop before lies below i and this one does not, so the divisor is at least
                // 1. Between steps 0 and 200, step 50 gives t = 0.25.
                const double t = static_cast<double>(i - at[k - 1]) / (at[k] - at[k - 1]);
                c = Lerp(stops[k - 1].argb, stops[k].argb, t);
            }
            ramp_[static_cast<std::size_t>(i)] = Premultiply(c);
        }
        return;
    }
    case FillStyle::Type::Bitmap: {
        const Character* def = movie.Find(fill.bitmap);
        // An id that belongs to another kind of character gives null too and is treated like a
        // missing one.
        bitmap_ = def ? std::get_if<BitmapDef>(def) : nullptr;
        if (!bitmap_ || bitmap_->width <= 0 || bitmap_->height <= 0) {
            // A missing picture paints nothing.
            kind_ = Kind::Solid;
            solid_ = 0;
            bitmap_ = nullptr;
            return;
        }
        kind_ = Kind::Bitmap;
        inverse_ = fill.matrix.Then(toPixels).Inverse();
        repeat_ = fill.repeat;
        smooth_ = fill.smooth;
        // Lets Sample skip the costly unpremultiply and premultiply for each pixel when the
        // transform changes nothing.
        transformBitmap_ = !colour.IsIdentity();
        return;
    }
    }
}

namespace {

// Bilinear filtering in fixed point: weights in 1/256.
std::uint32_t Mix4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t fx,
                   std::uint32_t fy) {
    // The four weights add up to 65536, so the shift by 16 below divides by their sum. With fx =
    // 128 and fy = 0, a and b count half each.
    const std::uint32_t wa = (256 - fx) * (256 - fy), wb = fx * (256 - fy), wc = (256 - fx) * fy,
                        wd = fx * fy;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t v = ((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb +
                                ((c >> shift) & 0xFF) * wc + ((d >> shift) & 0xFF) * wd;
        out |= ((v + 32768) >> 16) << shift;
    }
    return out;
}

// Brings a pixel coordinate into 0..size-1; size must be positive, which the constructor checks.
// For size 4, -1 becomes 3 when repeating and 0 when clamping. The remainder of a negative number
// is negative in C++, hence the added size.
long Wrap(long v, long size, bool repeat) {
    if (repeat) {
        v %= size;
        return v < 0 ? v + size : v;
    }
    return v < 0 ? 0 : v >= size ? size - 1 : v;
}

} // namespace

std::uint32_t Paint::Sample(double gx, double gy) const {
    switch (kind_) {
    case Kind::Linear: {
        // The ramp runs from x = -16384 to 16384 and y plays no part: x = 0 gives t = 0.5 and ramp
        // step 128.
        const double t = Spread((gx + 16384) / 32768, spread_);
        return ramp_[static_cast<std::size_t>(t * 255 + 0.5)];
    }
    case Kind::Radial: {
        // Distance from the origin, with the last ramp step reached at radius 16384.
        const double t = Spread(std::sqrt(gx * gx + gy * gy) / 16384, spread_);
        return ramp_[static_cast<std::size_t>(t * 255 + 0.5)];
    }
    case Kind::Focal: {
        // The ray from the focal point through the point meets the circle at distance 1.
        const double fx = focal_, px = gx / 16384, py = gy / 16384;
        const double dx = px - fx, dy = py;
        // Solves |focus + r * d| = 1 for the larger r, where d leads from the focus to the point;
        // t is then 1 / r. With focus 0.5 and the point at 0.75 on the axis, r is 2 and t is 0.5,
        // halfway to the edge. At the focus itself d is zero and t stays 0.
        const double a = dx * dx + dy * dy;
        double t = 0;
        if (a > 0) {
            const double b = 2 * (fx * dx);
            const double c = fx * fx - 1;
            const double r = (-b + std::sqrt(std::max(0.0, b * b - 4 * a * c))) / (2 * a);
            t = r > 0 ? 1 / r : 0;
        }
        t = Spread(t, spread_);
        return ramp_[static_cast<std::size_t>(std::clamp(t * 255 + 0.5, 0.0, 255.0))];
    }
    case Kind::Bitmap: {
        const BitmapDef& b = *bitmap_;
        const long w = b.width, h = b.height;
        std::uint32_t p = 0;
        if (smooth_) {
            // Pixel centres lie at half coordinates. At gx = 2.5 this gives 2.0, so pixel 2 is
            // taken with no share of its neighbour.
            const double sx = gx - 0.5, sy = gy - 0.5;
            const double fx = std::floor(sx), fy = std::floor(sy);
            // Converting NaN or a value too large for long is undefined, so such positions come
            // out transparent. The negated test catches NaN as well.
            if (!(std::fabs(fx) < 1e9 && std::fabs(fy) < 1e9)) return 0;
            const long ix = static_cast<long>(fx), iy = static_cast<long>(fy);
            const auto tx = static_cast<std::uint32_t>((sx - fx) * 256),
                       ty = static_cast<std::uint32_t>((sy - fy) * 256);
            const long x0 = Wrap(ix, w, repeat_), x1 = Wrap(ix + 1, w, repeat_);
            const long y0 = Wrap(iy, h, repeat_), y1 = Wrap(iy + 1, h, repeat_);
            const std::uint32_t* r0 = b.pixels.data() + static_cast<std::size_t>(y0 * w);
            const std::uint32_t* r1 = b.pixels.data() + static_cast<std::size_t>(y1 * w);
            p = Mix4(r0[x0], r0[x1], r1[x0], r1[x1], tx, ty);
        } else {
            const double fx = std::floor(gx), fy = std::floor(gy);
            if (!(std::fabs(fx) < 1e9 && std::fabs(fy) < 1e9)) return 0;
            const long px = Wrap(static_cast<long>(fx), w, repeat_),
                       py = Wrap(static_cast<long>(fy), h, repeat_);
            p = b.pixels[static_cast<std::size_t>(py * w + px)];
        }
        return transformBitmap_ ? TransformPremultiplied(p, colour_) : p;
    }
    default:
        return Premultiply(solid_);
    }
}

// Coverage starts at x0, while row and mask are indexed from column 0: with x0 = 10, pixel 12
// reads coverage[2] and mask[12]. x1 is exclusive.
void Paint::Row(std::uint32_t* row, int y, int x0, int x1, const float* coverage, const float* mask,
                bool layer) const {
    if (layer)
        RowTo<true>(row, y, x0, x1, coverage, mask);
    else
        RowTo<false>(row, y, x0, x1, coverage, mask);
}

template <bool kLayer>
void Paint::RowTo(std::uint32_t* row, int y, int x0, int x1, const float* coverage, const float* mask) const {
    if (kind_ == Kind::Solid) {
        const std::uint32_t src = Premultiply(solid_);
        if ((src >> 24) == 0) return;
        const bool opaque = (src >> 24) == 255;
        for (int x = x0; x < x1; ++x) {
            float c = coverage[x - x0];
            if (mask) c *= mask[x];
            if (c <= 0.0f) continue;
            // Rounds to 1/256 and caps at 256, because a larger weight would make the unsigned
            // remainder in the blend wrap around.
            const auto w = std::min<std::uint32_t>(static_cast<std::uint32_t>(c * 256.0f + 0.5f), 256);
            // An opaque source at full weight replaces the pixel, which is also what the blend
            // would give.
            row[x] = (w == 256 && opaque) ? src : Blend<kLayer>(row[x], src, w);
        }
        return;
    }
    // The paint's coordinates move by a constant step from one pixel to the next.
    double gx = 0, gy = 0;
    // Samples at the centre of the pixel, hence the halves.
    inverse_.Apply(x0 + 0.5, y + 0.5, gx, gy);
    const double stepX = inverse_.a, stepY = inverse_.b;
    // The steps are in the loop header so that skipped pixels still advance the position.
    for (int x = x0; x < x1; ++x, gx += stepX, gy += stepY) {
        float c = coverage[x - x0];
        if (mask) c *= mask[x];
        if (c <= 0.0f) continue;
        const std::uint32_t src = Sample(gx, gy);
        if ((src >> 24) == 0) continue;
        const auto w = std::min<std::uint32_t>(static_cast<std::uint32_t>(c * 256.0f + 0.5f), 256);
        row[x] = (w == 256 && (src >> 24) == 255) ? src : Blend<kLayer>(row[x], src, w);
    }
}

} // namespace standin
