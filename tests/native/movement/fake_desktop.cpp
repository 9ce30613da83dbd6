/*
 * Answers window queries from a plain list ordered front to back, so the first match is the
 * topmost window. Moves change the engine's own rectangle and are logged.
 */
#include "tests/native/movement/fake_desktop.h"

#include "base/saturate.h"

namespace vt::testing {

void FakeDesktop::MoveWindow(Point topLeft) {
    // The size comes from the old rectangle, read before the assignment. Adding in 64 bits keeps a
    // position near the int32 limit from overflowing before it is narrowed.
    own = {topLeft.x, topLeft.y, SaturateInt32(static_cast<std::int64_t>(topLeft.x) + own.Width()),
           SaturateInt32(static_cast<std::int64_t>(topLeft.y) + own.Height())};
    log_.lines.push_back("move " + std::to_string(topLeft.x) + " " + std::to_string(topLeft.y));
}

WindowId FakeDesktop::WindowFromPoint(Point p) {
    if (systemAnswer) return *systemAnswer;
    for (const Window& w : windows)
        if (w.visible && w.bounds.Contains(p)) return w.id;
    return 0;
}

WindowId FakeDesktop::NextBelow(WindowId window) {
    const Window* self = Find(window);
    if (!self) return 0;
    bool past = false;
    for (const Window& w : windows) {
        // Tested before the flag is set, so a window never comes back as its own successor.
        if (past && w.parent == self->parent) return w.id;
        if (w.id == window) past = true;
    }
    return 0;
}

WindowId FakeDesktop::TopLevel(WindowId window) {
    const Window* w = Find(window);
    while (w && w->parent != 0) w = Find(w->parent);
    // An id that isn't listed, or whose parent chain breaks, comes back unchanged.
    return w ? w->id : window;
}

std::vector<WindowId> FakeDesktop::TopLevelWindows() {
    std::vector<WindowId> ids;
    for (const Window& w : windows)
        if (w.parent == 0) ids.push_back(w.id);
    return ids;
}

const FakeDesktop::Window* FakeDesktop::Find(WindowId id) const {
    for (const Window& w : windows)
        if (w.id == id) return &w;
    return nullptr;
}

std::int32_t ScriptedRandom::Below(std::int32_t n) {
    asked.push_back(n);
    if (numbers.empty()) return 0;
    const std::int32_t v = numbers.front();
    numbers.pop_front();
    return v;
}

} // namespace vt::testing
