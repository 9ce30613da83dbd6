#pragma once

#include "base/geometry.h"
#include "config/engine_settings.h"
#include "session/session_items.h"
#include "ui/form.h"
#include "window/skin/form_edge.h"

namespace vt {

class CaptionButtons;

// The skinned border of the main window: it owns the border component (`TRVMFormEdge`, the main
// window's `RVMFormEdge1`) with its scheme and pictures, read from the session's frame scheme and
// skins. Handed the window (a form: the border paints with its colour and knows its controls), the
// settings and the session's items.
class WindowSkin {
public:
    WindowSkin(ui::Form& window, const EngineSettings& settings, const SessionItems& items);
    WindowSkin(const WindowSkin&) = delete;
    WindowSkin& operator=(const WindowSkin&) = delete;

    // At show time: the border starts off; unless the window is always full screen it draws no
    // background, takes the settings' sizing width when the border is sizeable and, when the skin is
    // used and the session has a scheme, loads the scheme (and the caption's button pictures), has the
    // caption placed and turns on. A scheme that cannot be read leaves what was read; the engine runs
    // on.
    void ApplySkin(CaptionButtons& caption);
    // Whether the border is turned on (full screen turns it off and back).
    bool Active() const { return RVMFormEdge1.Active(); }
    void SetActive(bool active) { RVMFormEdge1.SetActive(active); }
    // The area inside the border in client coordinates: the whole client area while there is none.
    Rect InnerRect() const { return RVMFormEdge1.InnerRect(); }
    // The client size that leaves a content area of that size inside the border.
    Size ClientSizeAround(Size content) const;

    TRVMFormEdge& Edge() { return RVMFormEdge1; }
    const TRVMFormEdge& Edge() const { return RVMFormEdge1; }

private:
    const EngineSettings& settings_;
    const SessionItems& items_;
    TRVMFormEdge RVMFormEdge1;
};

} // namespace vt
