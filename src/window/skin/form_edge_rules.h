#pragma once

// The decisions of the skinned border in plain numbers: its validity, the inner rectangle, the
// corner zone, the hit test, where each piece is painted, and which colours the window region cuts
// away.

#include "base/geometry.h"

#include <cstdint>
#include <vector>

namespace vt {

// Hit-test codes as the system numbers them.
namespace hit {
constexpr int kNowhere = 0;
constexpr int kClient = 1;
constexpr int kCaption = 2;
constexpr int kLeft = 10;
constexpr int kRight = 11;
constexpr int kTop = 12;
constexpr int kTopLeft = 13;
constexpr int kTopRight = 14;
constexpr int kBottom = 15;
constexpr int kBottomLeft = 16;
constexpr int kBottomRight = 17;
} // namespace hit

// The sizes of the six border pictures (0 x 0 for an empty one).
struct EdgePictureSizes {
    Size background;
    Size cornerTop;
    Size cornerBottom;
    Size edgeTop;
    Size edgeBottom;
    Size edgeSide;
};

// The border is valid when the top edge is as high as the top corner and the bottom edge as the
// bottom corner (both higher than 0), the side is wider than 0, and its owner is a form.
bool EdgeBorderValid(const EdgePictureSizes& sizes, bool ownerIsForm);

// Left = side width, top = top edge height, right = client width - side width, bottom = client
// height - bottom edge height.
Rect EdgeInnerRect(const EdgePictureSizes& sizes, Size client);

// The corner zone that goes with a sizing width: twice the width, but never less than 40.
int CornerZoneFor(int sizingWidth);

struct EdgeHitTestInput {
    Point point; // client coordinates
    Size window; // the form's outer width and height
    int sizingWidth = 0;
    int cornerZone = 40;
    int edgeTopHeight = 0;
    bool enabledControlAtPoint = false; // an enabled control without a window of its own lies there
    bool maximized = false;
};

// The first of these that matches: outside the window HTNOWHERE; the corners (a strip of the sizing
// width along each edge, the corner zone long); the four edges; otherwise HTCLIENT below the top edge
// or over an enabled control, HTCAPTION in the top strip. A maximized form answers HTCLIENT where an
// edge or corner would be.
int EdgeHitTest(const EdgeHitTestInput& input);

// The pieces the border is painted from.
enum class EdgePiece {
    BackgroundStrip,
    TopStrip,
    CornerTop,
    MirroredTopCorner,
    LeftStrip,
    RightStrip,
    CornerBottom,
    MirroredBottomCorner,
    BottomStrip,
};

struct EdgeDraw {
    EdgePiece piece;
    Point at;
    friend bool operator==(const EdgeDraw&, const EdgeDraw&) = default;
};

struct EdgePaintInput {
    EdgePictureSizes pictures;
    Size backgroundStrip; // the cached strips as last built
    Size leftStrip;
    Size rightStrip;
    Size topStrip;
    Size bottomStrip;
    Size client;
    int formHeight = 0;      // the form's outer height, for the background rows
    bool background = false; // the background is painted (and there is a background picture)
};

// Where each piece goes, in painting order: the background rows (when asked for), then the top strip,
// the corners, the sides, the bottom corners and the bottom strip.
std::vector<EdgeDraw> PlanEdgePaint(const EdgePaintInput& input);

// One channel's inclusive range: low = max(0, v - t div 2), high = min(255, v + (t + 1) div 2).
struct ChannelRange {
    int low = 0;
    int high = 0;
    friend bool operator==(const ChannelRange&, const ChannelRange&) = default;
};
struct TransparentRanges {
    ChannelRange red;
    ChannelRange green;
    ChannelRange blue;
    friend bool operator==(const TransparentRanges&, const TransparentRanges&) = default;
    // Whether a pixel (0xAARRGGBB; alpha ignored) is cut away.
    bool Contains(std::uint32_t pixel) const;
};
// From the transparent colour and its tolerance, both Windows colour values (0x00BBGGRR).
TransparentRanges TransparentRangesFor(std::uint32_t colorRef, std::uint32_t toleranceRef);

} // namespace vt
