#pragma once

#include "base/geometry.h"
#include "commands/command_state.h"
#include "config/engine_settings.h"
#include "config/placement.h"
#include "config/preference_store.h"

#include <cstdint>
#include <optional>
#include <windows.h>

namespace vt {

// The main window's states: full screen, stay on top and at the bottom, docking to a screen edge as
// an application bar, dragging the window with the mouse and the window's keyboard shortcuts. It owns
// the state of each and is handed the window, the settings, the commands' state (the drag switch,
// the full-screen mode, the at-bottom flag) and the preferences (the stay-on-top choice).
class WindowStates {
public:
    // The application bar's part of the window placement.
    struct AppBar {
        std::int32_t edgeInUse = kEdgeNone;
        std::int32_t wantedEdge = kEdgeNone;
        Rect floating;
    };

    WindowStates(HWND window, const EngineSettings& settings, CommandState& commands,
                 PreferenceStore& preferences);
    WindowStates(const WindowStates&) = delete;
    WindowStates& operator=(const WindowStates&) = delete;

    // Docking: the application bar is set up at start and again at show time.
    void SetUpDocking();

    bool IsFullScreen() const { return fullScreen_; }
    void SetFullScreen(bool on);
    void LeaveFullScreen() { SetFullScreen(false); }
    // The display mode object of full screen, released when the window is destroyed.
    void ReleaseDisplayMode();

    // The stay-on-top setter of the commands and menus: applies the choice to the window.
    void SetStayOnTop(bool on);
    // The Minimize menu action (also the window command of the "minimize" movie command).
    void Minimize();

    // What the window placement saves of the application bar, and what a saved placement gives back:
    // the floating rectangle, and the edge when the placement rules take it again.
    AppBar AppBarPlacement() const { return appBar_; }
    void RestoreAppBar(const Rect& floating, std::optional<std::int32_t> edge);

    // A left press on the window (or on the player's own window) starts dragging the window when the
    // movie allows it. mouseWasCaptured tells whether a window held the mouse when the press came,
    // before the player took it for its own button handling.
    void StartClickDrag(bool mouseWasCaptured);
    // The 40 ms window timer's share: the drag and, in full screen, the pointer refresh.
    void WindowTimerTick();
    // A position change about to happen: a window kept at the bottom keeps its place in the stacking
    // order while it is not on top.
    void PositionChanging(WINDOWPOS& position) const;

private:
    HWND window_;
    const EngineSettings& settings_;
    CommandState& commands_;
    PreferenceStore& preferences_;
    bool fullScreen_ = false;
    AppBar appBar_;
};

} // namespace vt
