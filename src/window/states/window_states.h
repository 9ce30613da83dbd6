#pragma once

#include "base/geometry.h"
#include "commands/command_state.h"
#include "config/engine_settings.h"
#include "config/placement.h"
#include "config/preference_store.h"
#include "player/display/direct_draw_display.h"
#include "player/display/display_mode.h"
#include "player/player_control.h"
#include "window/states/app_bar_docking.h"
#include "window/states/click_drag.h"
#include "window/states/full_screen.h"
#include "window/states/keyboard_shortcuts.h"
#include "window/states/shell_app_bar_win.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <windows.h>

namespace vt {

// The main window's states: full screen, stay on top and at the bottom, docking to a screen edge as
// an application bar, dragging the window with the mouse and the window's keyboard shortcuts. It owns
// the state of each and is handed the window, the settings, the commands' state (the drag switch,
// the full-screen mode, the at-bottom flag, the notifications), the preferences (the stay-on-top
// choice), the player and, through Parts, the few things of the parts around the window it needs.
class WindowStates final : private FullScreenWindow, private DockWindow {
public:
    // The application bar's part of the window placement.
    struct AppBar {
        std::int32_t edgeInUse = kEdgeNone;
        std::int32_t wantedEdge = kEdgeNone;
        Rect floating;
    };

    // What the states ask of the parts around the window. An empty one asks nothing: a border that is
    // never active, a player that is never fitted, moves that are plain moves.
    struct Parts {
        // The selected monitor's screen and work rectangles, and choosing that monitor again (full
        // screen does, and takes its screen rectangle).
        std::function<Rect()> screenRect;
        std::function<Rect()> workArea;
        std::function<Rect()> selectMonitorAgain;
        // The skinned border: whether it is drawn, switching it, and the rectangle inside it (client
        // coordinates).
        std::function<bool()> borderActive;
        std::function<void(bool active)> setBorderActive;
        std::function<Rect()> borderInner;
        // The caption label and buttons on the border.
        std::function<void(bool show)> showCaptionItems;
        // The player: fitted to a size or to the inside of the border, its in-place activation, put in
        // step with the window after a change, its rectangle (client coordinates) and the last pointer
        // position it was given.
        std::function<void(Size size)> fitPlayer;
        std::function<void()> fitPlayerToBorder;
        std::function<void(bool active)> playerActivation;
        std::function<void()> synchronisePlayer;
        std::function<Rect()> playerBounds;
        std::function<std::optional<Point>()> playerPointer;
        // The movie's frame in twips and in pixels.
        std::function<Rect()> movieFrame;
        std::function<Size()> movieSize;
        // A drag's move through the painter of a shaped window: false when the window moves plainly.
        std::function<bool(Point target)> moveWithFrame;
        // A drag: each tick that it moves the window, with the displacement (none while the pointer
        // rests); each move, for the movie's notice; its end (the notice, and a throw in the
        // throwing mode).
        std::function<void(Point step)> dragTick;
        std::function<void()> dragMoved;
        std::function<void()> dragEnded;
        // The movie's notice around a change of the docking edge.
        std::function<void(std::int32_t edge, const std::function<void()>& change)> dockChange;
        // The minimized application brought back (the tray's way, with its taskbar button).
        std::function<void()> restoreApplication;
        // Whether an enabled control of the engine's (a caption button, the label) lies at a client point.
        std::function<bool(Point client)> controlAt;
        // The session's own cursor, when there is one.
        std::function<HCURSOR()> customCursor;
        // The 40 ms window timer runs.
        std::function<void()> ensureWindowTimer;
        // The window has begun to close; the window is being destroyed.
        std::function<bool()> closing;
        std::function<bool()> destroying;
        // The system is of the 9x family.
        bool windows9x = false;
    };

    WindowStates(HWND window, const EngineSettings& settings, CommandState& commands,
                 PreferenceStore& preferences, const PlayerSlot& player, Parts parts);
    WindowStates(const WindowStates&) = delete;
    WindowStates& operator=(const WindowStates&) = delete;
    ~WindowStates() override;

    // Docking: the application bar is set up once, when the settings enable an edge.
    void SetUpDocking();

    bool IsFullScreen() const { return full_.Active(); }
    void SetFullScreen(bool on);
    void LeaveFullScreen() { SetFullScreen(false); }
    // The window goes: the application bar leaves the shell, the display mode of full screen is given
    // back and the display object released.
    void WindowGoing();

    // The stay-on-top setter of the commands and menus: the window goes into or out of the topmost band
    // without being activated, moved or sized; the state is recorded only when the system did it.
    void SetStayOnTop(bool on);
    bool StayOnTop() const { return stayOnTop_; }
    // The "Always on Top" menu item: flips the preference, saves and reloads it, and applies it.
    void ToggleAlwaysOnTop();
    // The Minimize, Maximize and Restore menu actions.
    void Minimize();
    void Maximize();
    void Restore();

    // What the window placement saves of the application bar, and what a saved placement gives back:
    // the floating rectangle, and the edge when the placement rules take it again.
    AppBar AppBarPlacement() const;
    void RestoreAppBar(const Rect& floating, std::optional<std::int32_t> edge);
    // The shell's notification through the application bar's callback message.
    void AppBarNotification(WPARAM code);

    // The window's messages of these states, before the player sees them: true, with result set, when
    // handled here.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // A left button press or release (lParam the message's client position), after its normal
    // handling (the player's, the window's controls'). mouseWasCaptured tells whether a window held
    // the mouse when the press came, before the player took it.
    void MouseButtonHandled(UINT message, LPARAM lParam, bool mouseWasCaptured);
    // A left press on the window (or on the player's own window) starts dragging the window when the
    // movie allows it and no control of the engine's lies at the press (client coordinates; the
    // pointer's position when not given).
    void StartClickDrag(bool mouseWasCaptured, std::optional<Point> press = std::nullopt);

    // The 40 ms window timer's shares: before the movement step the pointer refresh of full screen,
    // after it the drag. The drag's last step, and whether it ended, are for the throwing mode.
    void FullScreenPointerTick();
    void WindowTimerTick();
    // A drag is moving the window (the movement modes pause meanwhile).
    bool DragMoving() const { return drag_.Moving(); }

    // A position change about to happen: a window kept at the bottom keeps its place in the stacking
    // order while it is not on top.
    void PositionChanging(WINDOWPOS& position) const;

private:
    // FullScreenWindow.
    Rect Bounds() override;
    void SetBounds(const Rect& bounds) override;
    std::uint32_t Style() override;
    void SetStyle(std::uint32_t style) override;
    WindowShowState ShowState() override;
    void RestoreShowState(WindowShowState state) override;
    bool BorderActive() override;
    void SetBorderActive(bool active) override;
    void ShowCaptionItems(bool show) override;
    void EnsureWindowTimer() override;
    void EndPlayerActivation() override;
    void StartPlayerActivation() override;
    Rect SelectMonitorAgain() override;
    void FitPlayer(Size size) override;
    void FitPlayerToBorder() override;
    void SynchronisePlayer() override;

    // DockWindow (Bounds and SetBounds are shared with full screen).
    Rect WorkArea() override;
    Rect Screen() override;
    Size AllMonitors() override;
    bool ShellInUse() override;
    bool Destroying() override;
    void AnnounceEdge(std::int32_t edge, const std::function<void()>& change) override;

    LRESULT OnSizing(WPARAM edge, LPARAM rect);
    bool OnGetMinMaxInfo(LPARAM info);
    bool OnSystemCommand(WPARAM command, LPARAM lParam, LRESULT& result);
    bool OnKeyDown(WPARAM key, LPARAM lParam);
    bool OnNonClientDoubleClick(LPARAM point);
    void EndDrag(bool announce);
    void PostCloseUnlessClosing();
    bool Closing() const { return parts_.closing && parts_.closing(); }

    HWND window_;
    const EngineSettings& settings_;
    CommandState& commands_;
    PreferenceStore& preferences_;
    const PlayerSlot& player_;
    Parts parts_;
    KeyboardRules keys_;
    DirectDrawDisplay display_;
    DisplayModeSwitch modes_{display_};
    FullScreen full_{*this, modes_};
    ShellAppBar shell_;
    AppBarDocking docking_{*this, shell_};
    ClickDrag drag_;
    bool stayOnTop_ = false;
    bool menuLoop_ = false;
    bool maximizing_ = false;
    bool dockingSetUp_ = false;
    POINT lastCursor_{};
};

} // namespace vt
