/*
 * Keeps the main window docked to a screen side or floating, and keeps the shell informed when it
 * is in use. SetEdge is the central step: ended moves, shell notifications and removal all go
 * through it. SetUp must have enabled docking first, otherwise these calls change no edge. The
 * wanted edge is taken at the start of a move loop and guides the choice made when the move ends.
 */
#include "window/states/app_bar_docking.h"

#include "base/flag_scope.h"
#include "window/states/dock_edge.h"
#include "window/states/sizing_rules.h"

namespace vt {
namespace {

constexpr std::uintptr_t kShellPositionChanged = 1;

} // namespace

void AppBarDocking::SetUp(const DockSwitches& switches, std::int32_t dockSize) {
    if (!AnyDockingEdge(switches)) return;
    wantedEdge_ = kEdgeFloating;
    edgeInUse_ = kEdgeNone;
    docked_ = {dockSize, dockSize};
    allowed_ = AllowedDockEdges(switches);
    setUp_ = true;
    // While the shell is not in use, registration waits until SetEdge finds it in use.
    if (window_.ShellInUse()) Register();
}

void AppBarDocking::Register() {
    shell_.Register();
    registered_ = true;
}

std::optional<std::int32_t> AppBarDocking::DockedEdge() const {
    if (!IsDockedEdge(edgeInUse_)) return std::nullopt;
    return edgeInUse_;
}

Rect AppBarDocking::Area() {
    return window_.ShellInUse() ? window_.WorkArea() : window_.Screen();
}

void AppBarDocking::SetEdge(std::int32_t edge) {
    if (!setUp_ || settingEdge_ || edge < kEdgeLeft || edge > kEdgeFloating) return;
    // Moving the window or announcing the edge can lead back here; the flag makes such nested
    // calls return at once.
    const FlagScope guard(settingEdge_);
    const auto change = [this, edge] {
        const bool shell = window_.ShellInUse();
        // A bar that left the shell, or never reached it while the window stayed on top, registers
        // again before it takes a place.
        if (shell && edge != kEdgeNone && !registered_) Register();
        if (edge == kEdgeNone) {
            if (shell) shell_.Remove();
            registered_ = false;
        } else if (edge == kEdgeFloating) {
            if (shell) shell_.SetPos(kEdgeFloating, floating_);
        } else {
            if (shell) shell_.SetPos(kEdgeFloating, window_.Bounds());
            Rect place = DockProposal(Area(), window_.Screen(), edgeInUse_);
            if (shell) place = shell_.QueryPos(edge, place);
            // The shell may have shifted the rectangle in QueryPos, so the docked thickness is
            // applied to its answer before the place is claimed.
            place = DockThickness(place, edge, docked_);
            if (shell) place = shell_.SetPos(edge, place);
            window_.SetBounds(place);
        }
        // Set last, because DockProposal above needs the edge being left.
        edgeInUse_ = edge;
    };
    // Taking the same edge again, as after a shell notification, runs the change without
    // announcing it.
    if (edge != edgeInUse_ && !window_.Destroying())
        window_.AnnounceEdge(edge, change);
    else
        change();
}

void AppBarDocking::OnEnterSizeMove() {
    inMoveLoop_ = true;
    dragStarted_ = false;
    wantedEdge_ = edgeInUse_;
}

std::optional<Rect> AppBarDocking::OnMoving(Point cursor) {
    if (!setUp_ || dragStarted_) return std::nullopt;
    // Set even for a floating bar, so later moves in the same drag return nothing.
    dragStarted_ = true;
    if (!IsDockedEdge(edgeInUse_)) return std::nullopt;
    return FloatingAtCursor(floating_, cursor);
}

void AppBarDocking::EndOfMove(bool endOfMoveLoop) {
    if (endOfMoveLoop) inMoveLoop_ = false;
    if (!setUp_) return;
    Rect bounds = window_.Bounds();
    if (endOfMoveLoop) {
        const Rect limited = LimitWindowSize(bounds, window_.AllMonitors());
        if (!(limited == bounds)) {
            window_.SetBounds(limited);
            bounds = limited;
        }
    }
    const Rect area = Area();
    const std::int32_t answer = ChooseDockEdge(bounds, area, allowed_, wantedEdge_);
    // Stored before SetEdge, which passes floating_ to the shell.
    if (answer == kEdgeFloating) floating_ = FloatingAfterMove(wantedEdge_, bounds, floating_, area);
    SetEdge(answer);
}

void AppBarDocking::OnShellNotification(std::uintptr_t code, bool clickDragArmed) {
    // During a drag the bar is not pulled back to its old place; EndOfMove picks the edge
    // afterwards.
    if (!setUp_ || code != kShellPositionChanged || inMoveLoop_ || clickDragArmed) return;
    // A bar without an edge has no place to take again, and taking edge 4 again would unregister it.
    if (edgeInUse_ != kEdgeNone) SetEdge(edgeInUse_);
}

void AppBarDocking::Remove() {
    SetEdge(kEdgeNone);
}

} // namespace vt
