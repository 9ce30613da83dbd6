#include "window/states/window_states.h"

namespace vt {

WindowStates::WindowStates(HWND window, const EngineSettings& settings, CommandState& commands,
                           PreferenceStore& preferences)
    : window_(window), settings_(settings), commands_(commands), preferences_(preferences) {}

void WindowStates::SetUpDocking() {
    // Not built yet: registering the window as an application bar.
}

void WindowStates::SetFullScreen(bool) {
    // Not built yet: entering and leaving full screen; the window stays as it is.
}

void WindowStates::ReleaseDisplayMode() {
    // Not built yet: the display mode of full screen.
}

void WindowStates::SetStayOnTop(bool) {
    // Not built yet: the topmost band for the stay-on-top commands and menu items.
}

void WindowStates::Minimize() {
    // Not built yet: the Minimize action.
}

// Until docking exists the edge is only kept, so that a saved placement comes back as it was saved.
void WindowStates::RestoreAppBar(const Rect& floating, std::optional<std::int32_t> edge) {
    appBar_.floating = floating;
    if (edge) appBar_.edgeInUse = *edge;
}

// For now the system's own move loop does the dragging.
void WindowStates::StartClickDrag(bool mouseWasCaptured) {
    if (!commands_.ClickToMove || IsFullScreen() || ::IsZoomed(window_)) return;
    if (!settings_.DragWhileCaptured() && mouseWasCaptured) return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::ReleaseCapture();
    ::SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(cursor.x, cursor.y));
}

void WindowStates::WindowTimerTick() {
    // Not built yet: the drag steps of the window timer and the full-screen pointer refresh.
}

void WindowStates::PositionChanging(WINDOWPOS& position) const {
    if (commands_.AlwaysAtBottom == 1 && preferences_.Values().AlwaysOnTop != 1)
        position.flags |= SWP_NOZORDER;
}

} // namespace vt
