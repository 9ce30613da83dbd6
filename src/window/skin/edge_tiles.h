#pragma once

// The border's pictures and the strips built from them for one client size: mirrored corners, and
// edge, side and background strips filled by doubling copies (a number of copies logarithmic in the
// strip's length), so that painting is a few straight copies.

#include "base/geometry.h"
#include "ui/pixel_image.h"
#include "window/skin/form_edge_rules.h"

#include <vector>

namespace vt {

struct EdgePictures {
    ui::PixelImage background;
    ui::PixelImage cornerTop;
    ui::PixelImage cornerBottom;
    ui::PixelImage edgeTop;
    ui::PixelImage edgeBottom;
    ui::PixelImage edgeSide;

    EdgePictureSizes Sizes() const;
};

struct EdgeCaches {
    ui::PixelImage backgroundStrip;
    ui::PixelImage mirroredTopCorner;
    ui::PixelImage mirroredBottomCorner;
    ui::PixelImage topStrip;
    ui::PixelImage bottomStrip;
    ui::PixelImage leftStrip;
    ui::PixelImage rightStrip;
};

ui::PixelImage MirrorLeftRight(const ui::PixelImage& image);

// One copy of the doubling fill: count rows (or columns) from `from` to `to`.
struct DoublingCopy {
    int from = 0;
    int to = 0;
    int count = 0;
    friend bool operator==(const DoublingCopy&, const DoublingCopy&) = default;
};
// With a tile of e drawn at the start of a strip of length n: [0, e) is copied to [e, 2e), cut at n,
// while e < n, e doubling each time.
std::vector<DoublingCopy> PlanDoublingCopies(int tile, int length);

// The strips for a client size: the side strips as high as the client less the top and bottom edges,
// the top and bottom strips as wide as the client less both corners (a copy of the edge picture when
// nothing is left), the background strip as wide as the client.
EdgeCaches BuildEdgeCaches(const EdgePictures& pictures, Size client);

const ui::PixelImage& EdgePieceImage(EdgePiece piece, const EdgePictures& pictures, const EdgeCaches& caches);

// The paint input for these pictures and strips.
EdgePaintInput EdgePaintInputFor(const EdgePictures& pictures, const EdgeCaches& caches, Size client,
                                 int formHeight, bool background);

// Copies image into canvas at (x, y), cut at the canvas's edges.
void CopyInto(ui::PixelImage& canvas, const ui::PixelImage& image, Point at);

// Paints the plan's pieces into canvas in order.
void PaintEdgePlan(ui::PixelImage& canvas, const std::vector<EdgeDraw>& plan, const EdgePictures& pictures,
                   const EdgeCaches& caches);

} // namespace vt
