/*
 * Answers where a shape is hit and how rectangles combine, all in twips. The hit test reduces each
 * edge to straight pieces, measures the distance to them for lines, and counts the crossings of a
 * ray going right for fills. The rectangle helpers treat an empty rectangle as nothing at all, so
 * it passes through a transform unchanged and adds nothing to a union.
 */
#include "standin/player/core/shape_geometry.h"

#include <algorithm>
#include <cmath>

namespace standin {
namespace {

// Walks an edge as straight pieces, curves in eight.
template <typename F> void Pieces(const ShapeEdge& e, F&& f) {
    if (!e.curved) {
        f(e.x0, e.y0, e.x1, e.y1);
        return;
    }
    double px = e.x0, py = e.y0;
    for (int i = 1; i <= 8; ++i) {
        // At i = 8, u is exactly 0, so the last piece ends on the edge's end point and
        // neighbouring edges meet without a gap.
        const double t = i / 8.0, u = 1 - t;
        const double x = u * u * e.x0 + 2 * u * t * e.cx + t * t * e.x1;
        const double y = u * u * e.y0 + 2 * u * t * e.cy + t * t * e.y1;
        f(px, py, x, y);
        px = x;
        py = y;
    }
}

double DistanceToSegment(double px, double py, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = dx * dx + dy * dy;
    // Finds the nearest point as a fraction along the segment, held to its ends; a segment of no
    // length counts as its start point.
    double t = len > 0 ? ((px - x0) * dx + (py - y0) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double qx = x0 + t * dx - px, qy = y0 + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

} // namespace

bool ShapeContains(const Shape& shape, double x, double y) {
    const auto& b = shape.bounds;
    if (!IsEmpty(b) && (x < b.xmin || x > b.xmax || y < b.ymin || y > b.ymax)) return false;
    // Winding of the point per fill: an edge with the fill on its right counts one way, on its left
    // the other.
    std::vector<int> winding(shape.fills.size(), 0);
    for (const auto& e : shape.edges) {
        if (e.line >= 0 && static_cast<std::size_t>(e.line) < shape.lines.size()) {
            // Thin lines count as 20 twips wide, so a line of width 4 is still hit up to 10 twips
            // away.
            const double half = std::max(shape.lines[static_cast<std::size_t>(e.line)].width, 20.0) / 2;
            bool hit = false;
            Pieces(e, [&](double x0, double y0, double x1, double y1) {
                hit = hit || DistanceToSegment(x, y, x0, y0, x1, y1) <= half;
            });
            if (hit) return true;
        }
        // With the same fill on both sides the edge bounds nothing, and its two counts would
        // cancel out.
        if (e.fill0 == e.fill1) continue;
        Pieces(e, [&](double x0, double y0, double x1, double y1) {
            // Counts an end exactly at y on one side only, so a vertex shared by two edges is not
            // counted twice. It also skips horizontal pieces, which would divide by zero below.
            if ((y0 <= y) == (y1 <= y)) return;
            const double cx = x0 + (y - y0) / (y1 - y0) * (x1 - x0);
            if (cx <= x) return;
            const int dir = y1 > y0 ? 1 : -1;
            if (e.fill1 >= 0 && static_cast<std::size_t>(e.fill1) < winding.size())
                winding[static_cast<std::size_t>(e.fill1)] += dir;
            if (e.fill0 >= 0 && static_cast<std::size_t>(e.fill0) < winding.size())
                winding[static_cast<std::size_t>(e.fill0)] -= dir;
        });
    }
    return std::any_of(winding.begin(), winding.end(), [](int w) { return w != 0; });
}

vt::swf::TwipsRect TransformRect(const Matrix& m, const vt::swf::TwipsRect& r) {
    if (IsEmpty(r)) return r;
    vt::swf::TwipsRect out = EmptyRect();
    const double xs[2] = {static_cast<double>(r.xmin), static_cast<double>(r.xmax)};
    const double ys[2] = {static_cast<double>(r.ymin), static_cast<double>(r.ymax)};
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (const double px : xs)
        for (const double py : ys) {
            double x = 0, y = 0;
            m.Apply(px, py, x, y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    // The limit lies inside the 32-bit range, because converting a larger double would be
    // undefined.
    auto clamp = [](double v) { return static_cast<std::int32_t>(std::clamp(std::round(v), -2e9, 2e9)); };
    out.xmin = clamp(minX);
    out.xmax = clamp(maxX);
    out.ymin = clamp(minY);
    out.ymax = clamp(maxY);
    return out;
}

vt::swf::TwipsRect UnionRect(const vt::swf::TwipsRect& a, const vt::swf::TwipsRect& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.xmin, b.xmin), std::max(a.xmax, b.xmax), std::min(a.ymin, b.ymin),
            std::max(a.ymax, b.ymax)};
}

} // namespace standin
