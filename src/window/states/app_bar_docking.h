#pragma once

#include "base/geometry.h"
#include "config/placement.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace vt {

// The shell's side of an application bar (SHAppBarMessage on Win32).
class AppBarShell {
public:
    virtual ~AppBarShell() = default;
    virtual void Register() = 0;
    virtual void Remove() = 0;
    // The rectangle the shell allows for a bar at edge, starting from proposed.
    virtual Rect QueryPos(std::int32_t edge, const Rect& proposed) = 0;
    // Tells the shell where the bar is; gives the rectangle it settled on.
    virtual Rect SetPos(std::int32_t edge, const Rect& proposed) = 0;
};

// What docking needs of the main window.
class DockWindow {
public:
    virtual ~DockWindow() = default;
    virtual Rect Bounds() = 0;
    virtual void SetBounds(const Rect& bounds) = 0;
    // The selected monitor's work area and screen rectangle, and the extent of all monitors.
    virtual Rect WorkArea() = 0;
    virtual Rect Screen() = 0;
    virtual Size AllMonitors() = 0;
    // The bar stays away from the shell while the window is kept on top and the settings do not
    // allow both (`AppBarWhenOnTop` 0); it then docks within the whole screen.
    virtual bool ShellInUse() = 0;
    virtual bool Destroying() = 0;
    // The movie's dock notification around an edge change: it announces edge and runs change.
    virtual void AnnounceEdge(std::int32_t edge, const std::function<void()>& change) = 0;
};

// The main window as a desktop application bar: the edge it is wanted at and the edge it uses, the
// edges the settings allow, the docked thickness and the floating rectangle.
class AppBarDocking {
public:
    AppBarDocking(DockWindow& window, AppBarShell& shell) : window_(window), shell_(shell) {}

    // Docking at start, when any docking switch is on: floating is wanted, no edge is in use yet, and
    // the bar registers with the shell. Nothing happens without a switch on.
    void SetUp(const DockSwitches& switches, std::int32_t dockSize);
    bool Enabled() const { return setUp_; }

    std::int32_t EdgeInUse() const { return edgeInUse_; }
    std::int32_t WantedEdge() const { return wantedEdge_; }
    // The edge the placement stores: the edge in use, or the wanted edge while none is.
    std::int32_t PlacementEdge() const { return edgeInUse_ == kEdgeNone ? wantedEdge_ : edgeInUse_; }
    // The edge in use while it is one of the four sides.
    std::optional<std::int32_t> DockedEdge() const;
    Size DockedSize() const { return docked_; }
    const Rect& Floating() const { return floating_; }
    void SetFloating(const Rect& floating) { floating_ = floating; }

    // Gives the bar an edge: 4 takes it off the shell, 5 floats it, 0 to 3 dock it at that side of the
    // area. An edge change is announced to the movie (not while the window is being destroyed).
    void SetEdge(std::int32_t edge);

    // The system's move loop: entering it makes the current edge the wanted one.
    void OnEnterSizeMove();
    // The first WM_MOVING of a drag that picks up a docked bar: where the moving rectangle goes.
    std::optional<Rect> OnMoving(Point cursor);
    // A move that ended (the system's move loop, or a click drag with the left button released):
    // the window's edge is chosen from where it is and given to the bar. At the end of the move loop
    // the window's size is first brought within the limits of the main window.
    void EndOfMove(bool endOfMoveLoop);
    // The shell's notification through the callback message; a changed position (code 1) makes the
    // bar take its place again unless a drag is under way.
    void OnShellNotification(std::uintptr_t code, bool clickDragArmed);
    // The window goes: the bar leaves the shell.
    void Remove();

private:
    Rect Area();
    void Register();

    DockWindow& window_;
    AppBarShell& shell_;
    bool setUp_ = false;
    std::uint32_t allowed_ = 0;
    std::int32_t wantedEdge_ = kEdgeFloating;
    std::int32_t edgeInUse_ = kEdgeNone;
    Size docked_;
    Rect floating_;
    bool registered_ = false;
    bool settingEdge_ = false;
    bool dragStarted_ = false;
    bool inMoveLoop_ = false;
};

} // namespace vt
