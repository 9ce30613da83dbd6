/*
 * Prepares a border's pictures for painting at one client size and copies the prepared pieces into
 * a pixel canvas. BuildEdgeCaches mirrors the corners and repeats the tiles into strips, with
 * PlanDoublingCopies deciding which copies fill a strip. EdgePaintInputFor then hands the
 * resulting sizes to the paint rules, and PaintEdgePlan carries out the plan they return. The plan
 * names pieces rather than holding pixels, so it has to be painted with the same pictures and
 * caches it was made from.
 */
#include "window/skin/edge_tiles.h"

#include <algorithm>
#include <cstring>

namespace vt {
namespace {

using ui::PixelImage;

Size SizeOf(const PixelImage& image) {
    return {image.width, image.height};
}

// A strip of the tile repeated down to height rows.
PixelImage FillRows(const PixelImage& tile, int height) {
    PixelImage strip(tile.width, height);
    // A tile higher than the strip is cut here, and the plan below is then empty.
    CopyInto(strip, tile, {0, 0});
    const auto rowPixels = static_cast<std::size_t>(tile.width);
    // Rows lie one after another, so one block copy moves several. Source and target never
    // overlap, because a copy's count is at most its start `to` and it reads from row 0.
    for (const DoublingCopy& copy : PlanDoublingCopies(tile.height, height))
        std::memcpy(&strip.pixels[static_cast<std::size_t>(copy.to) * rowPixels],
                    &strip.pixels[static_cast<std::size_t>(copy.from) * rowPixels],
                    static_cast<std::size_t>(copy.count) * rowPixels * sizeof(std::uint32_t));
    return strip;
}

// A strip of the tile repeated across to width columns.
PixelImage FillColumns(const PixelImage& tile, int width) {
    PixelImage strip(width, tile.height);
    CopyInto(strip, tile, {0, 0});
    const std::vector<DoublingCopy> copies = PlanDoublingCopies(tile.width, width);
    // A column range is not contiguous in memory, so each copy is made row by row.
    for (const DoublingCopy& copy : copies)
        for (int y = 0; y < strip.height; ++y)
            std::memmove(&strip.At(copy.to, y), &strip.At(copy.from, y),
                         static_cast<std::size_t>(copy.count) * sizeof(std::uint32_t));
    return strip;
}

} // namespace

EdgePictureSizes EdgePictures::Sizes() const {
    return {SizeOf(background), SizeOf(cornerTop),  SizeOf(cornerBottom),
            SizeOf(edgeTop),    SizeOf(edgeBottom), SizeOf(edgeSide)};
}

PixelImage MirrorLeftRight(const PixelImage& image) {
    PixelImage mirrored(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) mirrored.At(image.width - 1 - x, y) = image.At(x, y);
    return mirrored;
}

// Each copy reads from the start, where everything before e is already filled. A tile of 3 in a
// length of 10 gives 0 to 3 with count 3, then 0 to 6 with count 4, cut from 6 by the length.
std::vector<DoublingCopy> PlanDoublingCopies(int tile, int length) {
    std::vector<DoublingCopy> copies;
    // A tile of 0 would never grow by doubling and the loop would not end.
    if (tile <= 0) return copies;
    for (int e = tile; e < length; e *= 2) {
        copies.push_back({0, e, std::min(e, length - e)});
        // Past half the length the copy just planned has reached the end; stopping here also keeps
        // the doubling from overflowing an int.
        if (e > length / 2) break;
    }
    return copies;
}

EdgeCaches BuildEdgeCaches(const EdgePictures& p, Size client) {
    EdgeCaches c;
    c.mirroredTopCorner = MirrorLeftRight(p.cornerTop);
    c.mirroredBottomCorner = MirrorLeftRight(p.cornerBottom);

    // A client 200 high with edges of 30 and 10 gets side strips of 160 rows. When nothing is
    // left, or there is no side picture, both side strips stay empty.
    const int sideHeight = client.height - p.edgeTop.height - p.edgeBottom.height;
    if (sideHeight > 0 && p.edgeSide.height > 0) {
        c.leftStrip = FillRows(p.edgeSide, sideHeight);
        c.rightStrip = MirrorLeftRight(c.leftStrip);
    }

    const int topWidth = client.width - 2 * p.cornerTop.width;
    c.topStrip = p.edgeTop.width > 0 && topWidth > 0 ? FillColumns(p.edgeTop, topWidth) : p.edgeTop;
    const int bottomWidth = client.width - 2 * p.cornerBottom.width;
    c.bottomStrip =
        p.edgeBottom.width > 0 && bottomWidth > 0 ? FillColumns(p.edgeBottom, bottomWidth) : p.edgeBottom;

    // The test uses the width between the sides, yet the strip spans the whole client, so its
    // columns count from the client's left edge.
    if (p.background.width > 0 && client.width - 2 * p.edgeSide.width > 0)
        c.backgroundStrip = FillColumns(p.background, client.width);
    return c;
}

const PixelImage& EdgePieceImage(EdgePiece piece, const EdgePictures& p, const EdgeCaches& c) {
    switch (piece) {
    case EdgePiece::BackgroundStrip:
        return c.backgroundStrip;
    case EdgePiece::TopStrip:
        return c.topStrip;
    case EdgePiece::CornerTop:
        return p.cornerTop;
    case EdgePiece::MirroredTopCorner:
        return c.mirroredTopCorner;
    case EdgePiece::LeftStrip:
        return c.leftStrip;
    case EdgePiece::RightStrip:
        return c.rightStrip;
    case EdgePiece::CornerBottom:
        return p.cornerBottom;
    case EdgePiece::MirroredBottomCorner:
        return c.mirroredBottomCorner;
    case EdgePiece::BottomStrip:
        return c.bottomStrip;
    }
    // Reached only by a value outside the enumerators; the function returns a reference and needs
    // some image to refer to.
    return c.topStrip;
}

EdgePaintInput EdgePaintInputFor(const EdgePictures& p, const EdgeCaches& c, Size client, int formHeight,
                                 bool background) {
    EdgePaintInput in;
    in.pictures = p.Sizes();
    in.backgroundStrip = SizeOf(c.backgroundStrip);
    in.leftStrip = SizeOf(c.leftStrip);
    in.rightStrip = SizeOf(c.rightStrip);
    in.topStrip = SizeOf(c.topStrip);
    in.bottomStrip = SizeOf(c.bottomStrip);
    in.client = client;
    in.formHeight = formHeight;
    in.background = background;
    return in;
}

// The overlap is worked out in canvas coordinates and shifted back by `at` to find the source. An
// image 10 wide at x = -3 on a canvas 20 wide gives left 0 and right 7, so its columns 3 to 9 are
// copied. Pixels are replaced, alpha included, not blended.
void CopyInto(PixelImage& canvas, const PixelImage& image, Point at) {
    const int left = std::max(0, at.x);
    const int top = std::max(0, at.y);
    const int right = std::min(canvas.width, at.x + image.width);
    const int bottom = std::min(canvas.height, at.y + image.height);
    if (right <= left || bottom <= top) return;
    for (int y = top; y < bottom; ++y)
        std::memcpy(&canvas.At(left, y),
                    image.pixels.data() +
                        static_cast<std::size_t>(y - at.y) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(left - at.x),
                    static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
}

void PaintEdgePlan(PixelImage& canvas, const std::vector<EdgeDraw>& plan, const EdgePictures& p,
                   const EdgeCaches& c) {
    // Where pieces overlap the later one stays, so the plan's order matters.
    for (const EdgeDraw& draw : plan) CopyInto(canvas, EdgePieceImage(draw.piece, p, c), draw.at);
}

} // namespace vt
