#pragma once

#include "base/geometry.h"

#include <optional>

namespace vt {

// How far the pointer must move from where it was pressed before a click drag moves the window.
inline constexpr std::int32_t kDragThreshold = 8;

// What the main window knows when the left button goes down on it.
struct DragStartConditions {
    bool clickToMove = false;
    bool fullScreen = false;
    bool maximized = false;
    bool dragWhenMaximized = false;
    bool dragWhileCaptured = false;
    bool mouseCaptured = false;  // some window holds the mouse capture
    bool overOwnControl = false; // an enabled control of the engine's lies under the pointer
    bool arrowCursor = false;    // the cursor shown is the system arrow
    bool customCursor = false;   // the cursor shown is the session's own
    bool dragArmed = false;
};

// Whether a left press starts a click drag: the movie allows it, the window is in a state that can be
// dragged, the capture and the control under the pointer permit it, and the cursor shown is the
// arrow or the engine's own (a hand over a button of the movie means the press is the movie's).
bool StartsClickDrag(const DragStartConditions& conditions);

// One tick of the window timer as a click drag sees it.
struct DragTick {
    bool buttonDown = false; // the primary button is still down
    Point cursor;
    Rect window;
    // Set while the window is docked at an edge: the rectangle it floats in.
    std::optional<Rect> dockedFloating;
};

// What a tick of a click drag does.
struct DragStep {
    // The button was released: the drag is over (announce it to the movie; in the throwing mode
    // lastStep becomes the throw).
    bool ended = false;
    // The drag moves the window; lastStep is this tick's displacement (none while the pointer rests).
    bool moving = false;
    Point lastStep;
    // A docked window picked up: it takes its floating rectangle first.
    std::optional<Rect> takeFloating;
    // Where the window goes (announce the drag to the movie).
    std::optional<Point> moveTo;
};

// The click-to-move drag: armed by a press, moving once the pointer went past the threshold, over
// when the button is released or the mouse is lost.
class ClickDrag {
public:
    void Arm(Point cursor);
    // The mouse was lost or the application switched: the drag ends without a step.
    void Cancel();
    DragStep Tick(const DragTick& tick);

    bool Armed() const { return armed_; }
    bool Moving() const { return moving_; }
    // The window's displacement in the last tick of the drag.
    Point LastStep() const { return lastStep_; }
    void ClearLastStep() { lastStep_ = {}; }

private:
    bool armed_ = false;
    bool moving_ = false;
    bool tookFloating_ = false;
    Point anchor_;
    Point start_;
    Point lastStep_;
};

} // namespace vt
