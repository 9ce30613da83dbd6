#include "window/skin/window_skin.h"

#include "win32/rect.h"

namespace vt {

WindowSkin::WindowSkin(HWND window, const EngineSettings& settings, const SessionItems& items)
    : window_(window), settings_(settings), items_(items) {}

void WindowSkin::ApplySkin() {
    // Not built yet: the skinned border and its schemes; the window keeps no border.
}

Rect WindowSkin::InnerRect() const {
    RECT client{};
    ::GetClientRect(window_, &client);
    return win32::FromRECT(client);
}

} // namespace vt
