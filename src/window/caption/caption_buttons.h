#pragma once

#include "config/engine_settings.h"
#include "session/session_items.h"

#include <string_view>
#include <windows.h>

namespace vt {

// The caption bar drawn on the skinned border: the three caption buttons with the pictures of the
// session's twelve button slots, the caption label with the title, and the icon's menu. Handed the
// window, the settings and the session's items (the button pictures).
class CaptionButtons {
public:
    CaptionButtons(HWND window, const EngineSettings& settings, const SessionItems& items);
    CaptionButtons(const CaptionButtons&) = delete;
    CaptionButtons& operator=(const CaptionButtons&) = delete;

    // Places the buttons and the label on the border once the skin is applied, at show time.
    void Place();
    // The title changed (the movie's "setcaption:"); the label shows it.
    void CaptionChanged(std::u16string_view caption);

private:
    HWND window_;
    const EngineSettings& settings_;
    const SessionItems& items_;
};

} // namespace vt
