/*
 * Turns the area a movie says it draws into the screen rectangle that a full-screen frame has to
 * cover. BoundsFunctionRect picks origin and scale from the scale mode, and Place applies them to
 * the drawn area, with ToCoordinate checking each edge. ParseMovieNumber reads the movie's text
 * values. Input that gives no usable rectangle yields nothing.
 */
#include "player/render/bounds_function.h"

#include <charconv>
#include <cmath>

namespace vt {
namespace {

std::optional<std::int32_t> ToCoordinate(double v) {
    // The limits leave exactly the room Place needs to grow the result by 2: 2147483645 + 2 and
    // -2147483646 - 2 are the ends of the 32-bit range.
    if (!std::isfinite(v) || v < -2147483646.0 || v > 2147483645.0) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<Rect> Place(double left, double top, double kx, double ky, const MovieDrawnArea& d) {
    // Left and top edges are cut toward zero, right and bottom ones rounded (halves to even).
    const auto l = ToCoordinate(left + std::trunc(double{d.xMin} * kx));
    const auto t = ToCoordinate(top + std::trunc(double{d.yMin} * ky));
    const auto r = ToCoordinate(left + std::nearbyint(kx * double{d.xMax}));
    const auto b = ToCoordinate(top + std::nearbyint(ky * double{d.yMax}));
    if (!l || !t || !r || !b) return std::nullopt;
    return Rect{*l - 2, *t - 2, *r + 2, *b + 2};
}

} // namespace

std::optional<float> ParseMovieNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars takes no leading plus, so one is removed; "+-5" keeps its plus and is rejected.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<Rect> BoundsFunctionRect(const BoundsFunctionInput& in, const MovieDrawnArea& drawn) {
    const auto mode = static_cast<PlayerScaleMode>(in.scaleMode);
    if (mode == PlayerScaleMode::NoScale) {
        const double left = in.monitor.left + (in.monitor.Width() - in.moviePixels.width) / 2;
        const double top = in.monitor.top + (in.monitor.Height() - in.moviePixels.height) / 2;
        return Place(left, top, 1.0, 1.0, drawn);
    }
    if (mode != PlayerScaleMode::ShowAll && mode != PlayerScaleMode::ExactFit) return std::nullopt;
    if (in.movieTwips.width <= 0 || in.movieTwips.height <= 0) return std::nullopt;
    double left = in.monitor.left;
    double top = in.monitor.top;
    double kx = in.player.width * 20.0 / in.movieTwips.width;
    const double ky = in.player.height * 20.0 / in.movieTwips.height;
    if (mode == PlayerScaleMode::ExactFit) return Place(left, top, kx, ky, drawn);
    // Show all: the smaller scale wins and the movie is centred along the other axis.
    if (kx > ky) {
        // A player of 800 x 400 and a movie of 8000 x 8000 twips give kx 2 and ky 1, so left grows
        // by 1 * 800 / 4 = 200: the movie is shown 400 pixels wide with 200 free on either side.
        left += std::trunc((kx - ky) * in.player.width / (2 * kx));
        kx = ky;
    } else if (ky > 0) {
        top += std::trunc((ky - kx) * in.player.height / 2 / ky);
    }
    return Place(left, top, kx, kx, drawn);
}

} // namespace vt
