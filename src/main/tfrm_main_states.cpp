// The main window's side of its states and its message vocabulary: what they are handed of the
// player, the painter, the border and the monitor.

#include "commands/channel/channel_win.h"
#include "engine/engine_globals.h"
#include "main/tfrm_main.h"
#include "win32/monitors.h"
#include "win32/rect.h"
#include "window/monitor_select.h"

namespace vt {

// Nearly all the parts are closures over this window that read its members when called, not now. A
// monitor chosen later, or a host or painter created or reset later, is therefore seen without
// handing the parts over again. The window must outlive whoever holds them.
WindowStates::Parts TfrmMain::WindowStateParts() {
    WindowStates::Parts parts;
    parts.screenRect = [this] { return win32::FromRECT(MonitorRect); };
    parts.workArea = [this] { return win32::FromRECT(WorkAreaRect); };
    // The monitor of the start-up chosen again; where that fails the rectangles stay.
    parts.selectMonitorAgain = [this] {
        // A negative number skips the selection, and a result of 0 drops it. Otherwise both
        // rectangles are replaced together, so the work area always belongs to the same monitor as
        // the screen rectangle.
        if (MonitorNumber >= 0) {
            const MonitorSelection selection = SelectMonitor(win32::ListMonitors(), MonitorNumber);
            if (selection.result != 0) {
                MonitorRect = win32::ToRECT(selection.screen);
                WorkAreaRect = win32::ToRECT(selection.work);
            }
        }
        // The rectangle now in force is returned in either case, so the caller can't tell a failed
        // selection from an unchanged one.
        return win32::FromRECT(MonitorRect);
    };
    parts.borderActive = [this] { return skin_->Active(); };
    parts.setBorderActive = [this](bool active) { skin_->SetActive(active); };
    parts.showCaptionItems = [this](bool show) { caption_->SetShown(show); };
    parts.borderInner = [this] { return skin_->InnerRect(); };
    parts.fitPlayer = [this](Size size) {
        if (host_) host_->SizePlayer(size.width, size.height, true);
    };
    // The content area is read at the call, so a change to the border has to come before it for
    // the player to get the new inner size.
    parts.fitPlayerToBorder = [this] {
        if (!host_) return;
        const Rect area = ContentArea();
        host_->SizePlayer(area.Width(), area.Height(), true);
    };
    parts.playerActivation = [this](bool active) {
        if (!host_) return;
        // The player comes back in the bounds the host already holds; nothing is measured again
        // here.
        if (active)
            host_->Reactivate(win32::ToRECT(host_->Bounds()));
        else
            host_->Deactivate();
    };
    // The frame bitmap is made again at the window's new size with the next paint.
    parts.synchronisePlayer = [this] {
        // The bitmap goes before the repaint is asked for, so that the paint can't reuse one of
        // the old size. Background erasing is left out.
        if (renderer_) renderer_->FreeFrameBitmap();
        ::InvalidateRect(Handle(), nullptr, FALSE);
    };
    parts.playerBounds = [this] { return host_ ? host_->Bounds() : ContentArea(); };
    parts.playerPointer = [this]() -> std::optional<Point> {
        if (!host_) return std::nullopt;
        return host_->LastPointer();
    };
    parts.movieFrame = [this] {
        return Rect{MovieHeader_.FrameXMin, MovieHeader_.FrameYMin, MovieHeader_.FrameXMax,
                    MovieHeader_.FrameYMax};
    };
    parts.movieSize = [this] { return MovieFrameSize(MovieHeader_); };
    // A shaped window moves with its next frame; an opaque one moves at once.
    parts.moveWithFrame = [this](Point target) {
        // False means nothing was requested and the caller has to move the window itself. True
        // means the move is only pending, so the window may still be at its old place on return.
        if (!renderer_ || renderer_->Way() == RenderWay::Opaque) return false;
        renderer_->RequestMove(target);
        return true;
    };
    parts.dragTick = [this](Point step) { movement_->DragStep(step.x, step.y); };
    parts.dragMoved = [this] { notifications_->Notices().DragStep(); };
    parts.dragEnded = [this] {
        notifications_->Notices().DragEnded();
        movement_->DragEnded();
    };
    // The change is passed on unexecuted; the notice code decides when to run it around its own
    // messages.
    parts.dockChange = [this](std::int32_t edge, const std::function<void()>& change) {
        notifications_->Notices().Dock(edge, change);
    };
    parts.restoreApplication = [this] { tray_->RestoreApplication(); };
    parts.controlAt = [this](Point client) { return caption_->ControlUnder(client); };
    parts.customCursor = [this] { return customCursor_.Get(); };
    parts.ensureWindowTimer = [this] {
        // A running timer is left alone, because starting it at each call would keep putting off
        // its next tick.
        if (windowTimer_ && !windowTimer_->Running()) windowTimer_->Start(kWindowTimerPeriod);
    };
    parts.closing = [this] { return closing_; };
    parts.destroying = [this] { return destroyed_; };
    const OsFlags& os = Globals().Os;
    // Unlike the closures, this is a plain value fixed when the parts are built.
    parts.windows9x = os.Windows95 || os.Windows98 || os.WindowsME;
    return parts;
}

// The actions look up their targets at each call. The states, tray, menu and setup objects are
// used untested and must exist by the time a message arrives; just the host may be absent.
MessageChannel::Actions TfrmMain::ChannelActions() {
    MessageChannel::Actions actions;
    actions.toggleAlwaysOnTop = [this] { states_->ToggleAlwaysOnTop(); };
    actions.toggleSound = [this] { tray_->ToggleSound(); };
    actions.toggleAudio = [this] { tray_->ToggleAudio(); };
    actions.toggleWindowsStartup = [this] { tray_->ToggleRunAtStartup(); };
    actions.trayNotification = [this](WPARAM wParam, LPARAM lParam) {
        tray_->TrayNotification(wParam, lParam);
    };
    actions.mediaLoopStep = [this] { tray_->AudioLoopStep(); };
    actions.popupMenu = [this](POINT screen) { menu_->PopupMenu1Popup(screen); };
    actions.restore = [this] { states_->Restore(); };
    actions.minimize = [this] { states_->Minimize(); };
    actions.setup = [this] { setup_->Open(); };
    actions.maximize = [this] { states_->Maximize(); };
    actions.playerAreaOnScreen = [this] {
        // Without a host the content area stands in for the player's bounds; both are in client
        // coordinates.
        return ClientRectOnScreen(Handle(), host_ ? host_->Bounds() : ContentArea());
    };
    actions.closing = [this] { return closing_; };
    // The command channel's full-screen hook ends in the same call, so both routes share one
    // state.
    actions.fullScreen = [this](bool on) { states_->SetFullScreen(on); };
    actions.appBarNotification = [this](WPARAM code) { states_->AppBarNotification(code); };
    return actions;
}

} // namespace vt
