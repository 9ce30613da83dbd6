/*
 * Turns edges into per-pixel coverage with a scanline sweep. Edges pile up through AddEdge until
 * Fill calls Prepare, which sorts them and picks the row range; then Row runs for ascending y, and
 * Clear follows each row that had coverage. The sweep position and the active edges carry over
 * from row to row, so rows cannot be taken out of order. Both accumulation buffers have to be zero
 * when a row starts.
 */
#include "standin/player/core/rasterizer.h"

#include <algorithm>
#include <cmath>

namespace standin {
namespace {

constexpr int kSubRows = 4;

} // namespace

void Rasterizer::Reset(const PixelRect& clip) {
    clip_ = clip;
    edges_.clear();
}

void Rasterizer::AddEdge(double x0, double y0, double x1, double y1, int winding) {
    if (y0 == y1 || !std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        winding = -winding;
    }
    // Edges left or right of the clip are kept, because they still count towards the winding
    // inside it; Row clamps their crossings. Only edges wholly above or below are dropped.
    if (y1 <= clip_.top || y0 >= clip_.bottom) return;
    edges_.push_back({x0, y0, x1, y1, winding});
}

bool Rasterizer::Prepare() {
    if (edges_.empty() || clip_.left >= clip_.right || clip_.top >= clip_.bottom) {
        edges_.clear();
        return false;
    }
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    double maxY = edges_.front().y1;
    for (const auto& e : edges_) maxY = std::max(maxY, e.y1);
    // Clamped as doubles first, so a huge coordinate cannot overflow the int. lastRow_ is
    // inclusive: edges from 2.2 to 5.0 give rows 2 to 4.
    firstRow_ =
        static_cast<int>(std::clamp(std::floor(edges_.front().y0), double(clip_.top), double(clip_.bottom)));
    lastRow_ = static_cast<int>(std::clamp(std::ceil(maxY), double(clip_.top), double(clip_.bottom))) - 1;
    const auto width = static_cast<std::size_t>(clip_.right - clip_.left);
    if (cover_.size() < width + 2) {
        cover_.assign(width + 2, 0.0f);
        delta_.assign(width + 2, 0.0f);
    }
    active_.clear();
    next_ = 0;
    if (firstRow_ > lastRow_) {
        edges_.clear();
        return false;
    }
    return true;
}

bool Rasterizer::Row(FillRule rule, int y, int& outX0, int& outX1) {
    const int width = clip_.right - clip_.left;
    const double left = clip_.left, right = clip_.right;
    const float weight = 1.0f / kSubRows;
    int minX = width, maxX = -1;
    for (int s = 0; s < kSubRows; ++s) {
        const double sy = y + (s + 0.5) / kSubRows;
        while (next_ < edges_.size() && edges_[next_].y0 <= sy) active_.push_back(&edges_[next_++]);
        // An edge counts for y0 <= sy < y1, so a vertex shared by two stacked edges is crossed
        // once.
        std::erase_if(active_, [sy](const Edge* e) { return e->y1 <= sy; });
        crossings_.clear();
        for (const Edge* e : active_) {
            if (e->y0 > sy) continue;
            const double t = (sy - e->y0) / (e->y1 - e->y0);
            crossings_.emplace_back(e->x0 + (e->x1 - e->x0) * t, e->winding);
        }
        if (crossings_.size() < 2) continue;
        std::sort(crossings_.begin(), crossings_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings_.size(); ++i) {
            winding += rule == FillRule::NonZero ? crossings_[i].second : 1;
            const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
            if (!inside) continue;
            const double xa = std::clamp(crossings_[i].first, left, right) - left;
            const double xb = std::clamp(crossings_[i + 1].first, left, right) - left;
            if (xb <= xa) continue;
            const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
            // A span from 1.25 to 4.5 adds 0.75 * 0.25 to pixel 1 and 0.5 * 0.25 to pixel 4.
            // Pixels 2 and 3 get their 0.25 from delta_, +0.25 at 2 and -0.25 at 4, summed up
            // below.
            if (ia == ib) {
                cover_[static_cast<std::size_t>(ia)] += static_cast<float>(xb - xa) * weight;
            } else {
                cover_[static_cast<std::size_t>(ia)] += static_cast<float>(ia + 1 - xa) * weight;
                delta_[static_cast<std::size_t>(ia) + 1] += weight;
                delta_[static_cast<std::size_t>(ib)] -= weight;
                if (ib < width) cover_[static_cast<std::size_t>(ib)] += static_cast<float>(xb - ib) * weight;
            }
            minX = std::min(minX, ia);
            maxX = std::max(maxX, std::min(ib, width - 1));
        }
    }
    if (maxX < minX) return false;
    float run = 0;
    for (int x = minX; x <= maxX; ++x) {
        run += delta_[static_cast<std::size_t>(x)];
        cover_[static_cast<std::size_t>(x)] = std::min(1.0f, cover_[static_cast<std::size_t>(x)] + run);
        delta_[static_cast<std::size_t>(x)] = 0;
    }
    // A span that reaches the right clip edge puts its closing step one past the last column,
    // where the loop does not go.
    delta_[static_cast<std::size_t>(maxX) + 1] = 0;
    outX0 = clip_.left + minX;
    outX1 = clip_.left + maxX + 1;
    return true;
}

void Rasterizer::Clear(int x0, int x1) {
    std::fill(cover_.begin() + (x0 - clip_.left), cover_.begin() + (x1 - clip_.left) + 1, 0.0f);
}

} // namespace standin
