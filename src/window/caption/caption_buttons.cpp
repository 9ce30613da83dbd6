#include "window/caption/caption_buttons.h"

namespace vt {

CaptionButtons::CaptionButtons(HWND window, const EngineSettings& settings, const SessionItems& items)
    : window_(window), settings_(settings), items_(items) {}

void CaptionButtons::Place() {
    // Not built yet: the caption buttons and the caption label.
}

void CaptionButtons::CaptionChanged(std::u16string_view) {
    // Not built yet: the caption label; the window's own caption is set by the command itself.
}

} // namespace vt
