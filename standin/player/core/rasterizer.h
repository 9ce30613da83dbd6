#pragma once

#include "standin/player/core/runtime.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace standin {

enum class FillRule { EvenOdd, NonZero };

// Turns edges (in pixels) into coverage: anti-aliased with four sub-rows to a pixel and exact
// horizontal coverage on each. Coverage goes out one row at a time, 0..1 per pixel, to a callback.
class Rasterizer {
public:
    // Rows and columns the coverage is kept for: [left, right) x [top, bottom).
    void Reset(const PixelRect& clip);
    // A straight edge; winding is +1 or -1 (only the non-zero rule looks at it).
    void AddEdge(double x0, double y0, double x1, double y1, int winding);
    bool Empty() const { return edges_.empty(); }
    std::size_t EdgeCount() const { return edges_.size(); }

    // Calls row(y, x0, x1, coverage) for every row with coverage, where coverage[i] belongs to
    // pixel x0 + i. Clears the edges.
    using RowSink = std::function<void(int y, int x0, int x1, const float* coverage)>;
    void Fill(FillRule rule, const RowSink& row);

private:
    struct Edge {
        double x0, y0, x1, y1;
        int winding;
    };
    PixelRect clip_;
    std::vector<Edge> edges_;
    std::vector<float> cover_, delta_;
    std::vector<std::pair<double, int>> crossings_;
    std::vector<const Edge*> active_;
};

} // namespace standin
