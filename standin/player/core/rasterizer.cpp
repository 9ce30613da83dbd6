#include "standin/player/core/rasterizer.h"

#include <algorithm>
#include <cmath>

namespace standin {
namespace {

std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, std::uint32_t alpha) {
    const std::uint32_t inv = 255 - alpha;
    auto channel = [&](int shift) {
        const std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return ((s * alpha + d * inv + 127) / 255) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

void PaintSpan(std::uint32_t* row, int from, int to, std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 0xFF) {
        std::fill(row + from, row + to, argb);
        return;
    }
    for (int x = from; x < to; ++x) row[x] = Blend(row[x], argb, alpha);
}

} // namespace

void FillRect(Surface& surface, const PixelRect& rect, std::uint32_t rgb) {
    const std::uint32_t value = 0xFF000000u | (rgb & 0xFFFFFF);
    for (int y = rect.top; y < rect.bottom; ++y) {
        std::uint32_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride;
        std::fill(row + rect.left, row + rect.right, value);
    }
}

void FillEdges(std::vector<PixelEdge> edges, FillRule rule, std::uint32_t argb, Surface& surface,
               const PixelRect& clip) {
    if ((argb >> 24) == 0 || clip.left >= clip.right || clip.top >= clip.bottom) return;
    // Orient every edge downwards, dropping horizontal ones (they cross no pixel centre row).
    std::erase_if(edges, [](const PixelEdge& e) {
        return e.y0 == e.y1 || !std::isfinite(e.x0) || !std::isfinite(e.x1) || !std::isfinite(e.y0) ||
               !std::isfinite(e.y1);
    });
    for (auto& e : edges) {
        if (e.y0 > e.y1) {
            std::swap(e.x0, e.x1);
            std::swap(e.y0, e.y1);
            e.winding = -e.winding;
        }
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const PixelEdge& a, const PixelEdge& b) { return a.y0 < b.y0; });
    double maxY = edges.front().y1;
    for (const auto& e : edges) maxY = std::max(maxY, e.y1);

    // Rows whose centre (y + 0.5) lies within [minY, maxY).
    const double firstRow = std::max<double>(clip.top, std::ceil(edges.front().y0 - 0.5));
    const double lastRow = std::min<double>(clip.bottom - 1, std::ceil(maxY - 0.5) - 1);
    if (firstRow > lastRow) return;

    struct Crossing {
        double x;
        int winding;
    };
    std::vector<const PixelEdge*> active;
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    for (int y = static_cast<int>(firstRow); y <= static_cast<int>(lastRow); ++y) {
        const double centre = y + 0.5;
        while (next < edges.size() && edges[next].y0 <= centre) active.push_back(&edges[next++]);
        std::erase_if(active, [centre](const PixelEdge* e) { return e->y1 <= centre; });
        crossings.clear();
        for (const PixelEdge* e : active) {
            if (e->y0 > centre) continue;
            const double t = (centre - e->y0) / (e->y1 - e->y0);
            crossings.push_back({e->x0 + (e->x1 - e->x0) * t, e->winding});
        }
        if (crossings.size() < 2) continue;
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        std::uint32_t* row = surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride;
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += rule == FillRule::NonZero ? crossings[i].winding : 1;
            const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
            if (!inside) continue;
            // Pixels whose centre x + 0.5 lies in [from, to).
            const double from = std::ceil(crossings[i].x - 0.5);
            const double to = std::ceil(crossings[i + 1].x - 0.5);
            const int a = static_cast<int>(std::clamp<double>(from, clip.left, clip.right));
            const int b = static_cast<int>(std::clamp<double>(to, clip.left, clip.right));
            if (a < b) PaintSpan(row, a, b, argb);
        }
    }
}

} // namespace standin
