#include "standin/player/core/stage_renderer.h"

#include "standin/player/core/rasterizer.h"

#include <algorithm>
#include <cmath>

namespace standin {
namespace {

// Adds a quadratic curve as straight pieces fine enough to stay within a quarter pixel.
template <typename Emit>
void Flatten(double x0, double y0, double cx, double cy, double x1, double y1, Emit&& emit) {
    const double ddx = x0 - 2 * cx + x1, ddy = y0 - 2 * cy + y1;
    const double dd = std::sqrt(ddx * ddx + ddy * ddy);
    const int pieces = static_cast<int>(std::clamp(std::ceil(std::sqrt(dd * 0.5)), 1.0, 64.0));
    double px = x0, py = y0;
    for (int i = 1; i <= pieces; ++i) {
        const double t = static_cast<double>(i) / pieces, u = 1 - t;
        const double x = u * u * x0 + 2 * u * t * cx + t * t * x1;
        const double y = u * u * y0 + 2 * u * t * cy + t * t * y1;
        emit(px, py, x, y);
        px = x;
        py = y;
    }
}

// A segment of a line as a quad, always wound the same way so that overlapping quads unite.
void AddStroke(std::vector<PixelEdge>& out, double x0, double y0, double x1, double y1, double width) {
    double dx = x1 - x0, dy = y1 - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double half = width / 2;
    double nx, ny;
    if (length < 1e-9) {
        nx = half;
        ny = 0;
        dx = 0;
        dy = half;
    } else {
        nx = -dy / length * half;
        ny = dx / length * half;
        // Extend the ends by half the width so that joints close.
        dx = dx / length * half;
        dy = dy / length * half;
    }
    const double ax = x0 - dx, ay = y0 - dy, bx = x1 + dx, by = y1 + dy;
    double q[4][2] = {{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        area += q[i][0] * q[j][1] - q[j][0] * q[i][1];
    }
    const int winding = area >= 0 ? 1 : -1;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        out.push_back({q[i][0], q[i][1], q[j][0], q[j][1], winding});
    }
}

void DrawShape(const Shape& shape, const Placement& placement, const Matrix& toPixels, double pixelsPerTwip,
               Surface& surface, const PixelRect& clip) {
    const Matrix m = placement.matrix.Then(toPixels);
    auto colourOf = [&](std::uint32_t argb) {
        return placement.colour ? placement.colour->Apply(argb) : argb;
    };
    struct PixelCurve {
        double x0, y0, cx, cy, x1, y1;
        bool curved;
    };
    std::vector<PixelCurve> pixels;
    pixels.reserve(shape.edges.size());
    for (const auto& e : shape.edges) {
        PixelCurve p{};
        m.Apply(e.x0, e.y0, p.x0, p.y0);
        m.Apply(e.x1, e.y1, p.x1, p.y1);
        if (e.curved) m.Apply(e.cx, e.cy, p.cx, p.cy);
        p.curved = e.curved;
        pixels.push_back(p);
    }
    auto edgesOf = [&](std::size_t i, int winding, std::vector<PixelEdge>& out) {
        const PixelCurve& p = pixels[i];
        if (!p.curved) {
            out.push_back({p.x0, p.y0, p.x1, p.y1, winding});
            return;
        }
        Flatten(p.x0, p.y0, p.cx, p.cy, p.x1, p.y1, [&](double ax, double ay, double bx, double by) {
            out.push_back({ax, ay, bx, by, winding});
        });
    };

    // Each fill is the area its edges enclose: edges with the fill on their right run one way,
    // edges with it on their left the other, so the non-zero rule finds its inside.
    std::vector<PixelEdge> edges;
    for (std::size_t fill = 0; fill < shape.fills.size(); ++fill) {
        edges.clear();
        const int f = static_cast<int>(fill);
        for (std::size_t i = 0; i < shape.edges.size(); ++i) {
            const auto& e = shape.edges[i];
            if (e.fill0 == e.fill1) continue;
            if (e.fill1 == f) edgesOf(i, 1, edges);
            if (e.fill0 == f) edgesOf(i, -1, edges);
        }
        if (!edges.empty()) FillEdges(edges, FillRule::NonZero, colourOf(shape.fills[fill]), surface, clip);
    }
    for (std::size_t line = 0; line < shape.lines.size(); ++line) {
        edges.clear();
        const double width = std::max(1.0, shape.lines[line].width * pixelsPerTwip);
        for (std::size_t i = 0; i < shape.edges.size(); ++i) {
            if (shape.edges[i].line != static_cast<int>(line)) continue;
            const PixelCurve& p = pixels[i];
            if (!p.curved) {
                AddStroke(edges, p.x0, p.y0, p.x1, p.y1, width);
            } else {
                Flatten(p.x0, p.y0, p.cx, p.cy, p.x1, p.y1, [&](double ax, double ay, double bx, double by) {
                    AddStroke(edges, ax, ay, bx, by, width);
                });
            }
        }
        if (!edges.empty())
            FillEdges(edges, FillRule::NonZero, colourOf(shape.lines[line].argb), surface, clip);
    }
}

} // namespace

StageMapping MapStage(const PixelRect& stageTwips, const RenderOptions& options) {
    const PixelRect view = options.viewTwips.value_or(stageTwips);
    const double viewW = static_cast<double>(view.right) - view.left;
    const double viewH = static_cast<double>(view.bottom) - view.top;
    const double boundsW = static_cast<double>(options.bounds.right) - options.bounds.left;
    const double boundsH = static_cast<double>(options.bounds.bottom) - options.bounds.top;
    StageMapping map;
    if (viewW <= 0 || viewH <= 0 || boundsW <= 0 || boundsH <= 0) return map;
    if (options.scale == ScaleMode::ShowAll) {
        map.scale = std::min(boundsW / viewW, boundsH / viewH);
    } else {
        const double stageW = static_cast<double>(stageTwips.right) - stageTwips.left;
        const double stageH = static_cast<double>(stageTwips.bottom) - stageTwips.top;
        double zoom = 1;
        if (options.viewTwips && stageW > 0 && stageH > 0) zoom = std::min(stageW / viewW, stageH / viewH);
        map.scale = zoom / 20.0;
    }
    map.offsetX = options.bounds.left + (boundsW - viewW * map.scale) / 2 - view.left * map.scale;
    map.offsetY = options.bounds.top + (boundsH - viewH * map.scale) / 2 - view.top * map.scale;
    return map;
}

void RenderStage(const Movie& movie, const DisplayList& list, Surface& surface,
                 const RenderOptions& options) {
    if (!surface.pixels || surface.width <= 0 || surface.height <= 0 || surface.stride < surface.width)
        return;
    PixelRect clip;
    clip.left = std::clamp(options.bounds.left, 0, surface.width);
    clip.right = std::clamp(options.bounds.right, 0, surface.width);
    clip.top = std::clamp(options.bounds.top, 0, surface.height);
    clip.bottom = std::clamp(options.bounds.bottom, 0, surface.height);
    if (clip.left >= clip.right || clip.top >= clip.bottom) return;
    if (!options.transparent)
        FillRect(surface, clip, options.background.value_or(movie.background.value_or(0xFFFFFF)));

    const StageMapping map = MapStage(movie.frameTwips, options);
    if (map.scale <= 0) return;
    Matrix toPixels;
    toPixels.a = toPixels.d = map.scale;
    toPixels.tx = map.offsetX;
    toPixels.ty = map.offsetY;
    for (const auto& [depth, placement] : list.Items()) {
        if (placement.mask) continue;
        const auto shape = movie.shapes.find(placement.character);
        if (shape == movie.shapes.end()) continue;
        // Lines keep their width under the placement's own scale too.
        const double lineScale = map.scale * std::sqrt(std::fabs(placement.matrix.a * placement.matrix.d -
                                                                 placement.matrix.b * placement.matrix.c));
        DrawShape(shape->second, placement, toPixels, lineScale, surface, clip);
    }
}

} // namespace standin
