#pragma once

#include "base/geometry.h"

#include <optional>

namespace vt {

// How a pending window move is carried out: an opaque window is moved by a posted message, a
// transparent one by the renderer in the same update as the next frame, so the picture and the
// window move together.
enum class MoveRequestAction { PostMoveMessage, RepaintFrame };
MoveRequestAction MoveRequestActionFor(bool opaquePlayer);

struct LayeredUpdateInput {
    bool fullScreen = false;
    std::optional<Rect> updateRect; // from the bounds function in full screen; nothing when not set
    Rect monitor;                   // screen coordinates
    Rect window;                    // the window's screen rectangle
    bool moveToPending = false;
    Point moveTarget;
    Size bitmap; // the frame bitmap
};

// Where one layered frame is drawn and shown.
struct LayeredUpdatePlan {
    Rect updateRect;         // screen area the update covers
    Rect frameArea;          // bitmap area filled black first (full screen; windowed fills the content area)
    Rect pixelArea;          // bitmap area the per-pixel passes cover
    Point destination;       // where the window goes on the screen
    Size size;               // size of the update
    Point source;            // top-left of the bitmap part shown
    Point capture;           // screen point the background copy is taken from
    bool moveWindow = false; // windowed with a move pending: move the window to the destination
};

LayeredUpdatePlan PlanLayeredUpdate(const LayeredUpdateInput& in);

} // namespace vt
