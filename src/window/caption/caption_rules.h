#pragma once

// The caption controls' decisions in plain values: which slot each button shows, where a control goes
// when the window's size differs from the skin's design size, whether a press drags the window, and
// which items of the icon's window menu are enabled.

#include "base/geometry.h"

#include <cstddef>
#include <cstdint>

namespace vt {

enum class CaptionButton { Minimize, Maximize, Close };
enum class ButtonEvent { MouseDown, MouseUp, MouseMove, HoverEnd };

struct CaptionWindowState {
    bool maximized = false;
    bool minimized = false;
    bool fullScreen = false;
    // Neither maximized nor minimized.
    bool Normal() const { return !maximized && !minimized; }
};

// The slot a button shows after an event. The maximize button shows the restore pictures on a press
// or release while the window is not in its normal state, and for hover while it is maximized or full
// screen.
std::size_t SlotForButtonEvent(CaptionButton button, ButtonEvent event, const CaptionWindowState& window);

// Anchor bits of the settings: 0 left, 1 top, 2 right, 3 bottom.
namespace anchor {
constexpr std::uint8_t kLeft = 1;
constexpr std::uint8_t kTop = 2;
constexpr std::uint8_t kRight = 4;
constexpr std::uint8_t kBottom = 8;
} // namespace anchor

// One axis of re-placing for the window's extent against the design extent: anchored to the far side
// the control keeps its distance to it; anchored to neither side its centre keeps its relative place
// (halves rounding to the even neighbour); anchored to the near side only it stays. A design extent
// of 0 or less leaves the control where it is.
int ReplaceOnAxis(int position, int extent, bool nearAnchor, bool farAnchor, int windowExtent,
                  int designExtent);

// The control's top-left for a window size, from its place at design size.
Point ReplaceControl(Point designPlace, Size control, std::uint8_t anchors, Size window, Size design);

// What the drag query is asked about: the window itself, the caption label or another control.
enum class DragTarget { Window, CaptionLabel, Other };

struct DragQueryInput {
    DragTarget target = DragTarget::Window;
    bool fullScreen = false;
    bool maximized = false;
    bool dragWhenMaximized = false;
    bool clickToMove = false;
    Point cursor;        // screen
    Point cursorClient;  // the same point in client coordinates
    Point windowTopLeft; // screen
    int edgeTopHeight = 0;
    Rect innerRect; // client
};

// Dragging is allowed, while the window is neither full screen nor maximized (or always when
// dragging maximized windows is on), on the window itself inside the top border strip, or anywhere
// outside the inner rectangle when click-to-move is on; and on the caption label.
bool AllowDragging(const DragQueryInput& input);

struct IconMenuInput {
    bool maximized = false;
    bool fullScreen = false;
    bool dockingEnabled = false; // any docking edge
    bool sizeableBorder = false;
};

struct IconMenuItems {
    bool restore = false;
    bool maximize = false;
    bool size = false;
    bool move = false;
    friend bool operator==(const IconMenuItems&, const IconMenuItems&) = default;
};

IconMenuItems IconMenuEnabling(const IconMenuInput& input);

} // namespace vt
