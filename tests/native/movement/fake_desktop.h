#pragma once

#include "commands/command_state.h"
#include "commands/notify/notifier.h"
#include "player/movement/movement_desktop.h"
#include "player/movement/movement_state.h"
#include "player/movement/movement_step.h"
#include "tests/native/notify/recording_notices.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vt::testing {

// A desktop of rectangles in z-order (first is on top; a child is listed before its parent). The
// engine's window is not among them; its moves go to the shared notice log as "move X Y".
class FakeDesktop : public MovementDesktop {
public:
    struct Window {
        WindowId id = 0;
        Rect bounds;
        WindowId parent = 0;
        bool visible = true;
        bool menu = false;
    };

    explicit FakeDesktop(NoticeLog& log) : log_(log) {}

    Rect work{0, 0, 800, 600};
    Rect own{0, 0, 100, 100};
    Point cursor;
    std::vector<Window> windows;
    // When set, what the system answers for every point (a window or 0) in place of the z-order.
    std::optional<WindowId> systemAnswer;

    Rect WorkArea() override { return work; }
    Rect WindowBounds() override { return own; }
    void MoveWindow(Point topLeft) override;
    Point CursorPos() override { return cursor; }
    WindowId WindowFromPoint(Point p) override;
    WindowId NextBelow(WindowId window) override;
    bool IsVisible(WindowId window) override { return Find(window) && Find(window)->visible; }
    bool IsMenu(WindowId window) override { return Find(window) && Find(window)->menu; }
    Rect Bounds(WindowId window) override { return Find(window) ? Find(window)->bounds : Rect{}; }
    WindowId TopLevel(WindowId window) override;
    std::vector<WindowId> TopLevelWindows() override;

private:
    const Window* Find(WindowId id) const;
    NoticeLog& log_;
};

// Numbers handed out in order; once they run out, 0.
class ScriptedRandom : public MovementRandom {
public:
    std::deque<std::int32_t> numbers;
    // Each call's bound, in order.
    std::vector<std::int32_t> asked;
    std::int32_t Below(std::int32_t n) override;
};

// One engine window and its movement on a fake desktop, with every move told to the log.
struct MovementRig {
    NoticeLog log;
    CommandState commands;
    MovementState state;
    FakeDesktop desktop{log};
    ScriptedRandom random;
    Notifier notifier{commands, log, log};

    void Step() { MovementStep({commands, state, desktop, random, notifier}); }
    Point At() const { return {desktop.own.left, desktop.own.top}; }
    void Place(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
        desktop.own = {left, top, left + width, top + height};
    }
};

} // namespace vt::testing
