#pragma once

#include "standin/player/core/runtime.h"

#include <cstdint>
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
    template <typename RowSink> void Fill(FillRule rule, RowSink&& row) {
        if (!Prepare()) return;
        for (int y = firstRow_; y <= lastRow_; ++y) {
            int x0 = 0, x1 = 0;
            if (Row(rule, y, x0, x1)) {
                row(y, x0, x1, cover_.data() + (x0 - clip_.left));
                Clear(x0, x1);
            }
        }
        edges_.clear();
    }

private:
    bool Prepare();
    bool Row(FillRule rule, int y, int& x0, int& x1); // coverage of row y; false when it has none
    void Clear(int x0, int x1);

    struct Edge {
        double x0, y0, x1, y1;
        int winding;
    };
    PixelRect clip_;
    std::vector<Edge> edges_;
    std::vector<float> cover_, delta_;
    std::vector<std::pair<double, int>> crossings_;
    std::vector<const Edge*> active_;
    std::size_t next_ = 0;
    int firstRow_ = 0, lastRow_ = -1;
};

} // namespace standin
