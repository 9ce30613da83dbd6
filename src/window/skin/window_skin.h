#pragma once

#include "base/geometry.h"
#include "config/engine_settings.h"
#include "session/session_items.h"

#include <windows.h>

namespace vt {

// The skinned border of the main window: it owns the border component (`TRVMFormEdge`, the main
// window's `RVMFormEdge1`) with its scheme and pictures, read from the session's frame scheme and
// skins. Handed the window, the settings and the session's items.
class WindowSkin {
public:
    WindowSkin(HWND window, const EngineSettings& settings, const SessionItems& items);
    WindowSkin(const WindowSkin&) = delete;
    WindowSkin& operator=(const WindowSkin&) = delete;

    // Loads the border's scheme and turns the border on as the settings ask; at show time.
    void ApplySkin();
    // Whether the border is drawn now.
    bool Active() const { return active_; }
    // The area inside the border in client coordinates: the whole client area while there is none.
    Rect InnerRect() const;

private:
    HWND window_;
    const EngineSettings& settings_;
    const SessionItems& items_;
    bool active_ = false;
};

} // namespace vt
