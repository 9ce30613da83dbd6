// The main window's side of the movie's command channel.

#include "main/tfrm_main.h"
#include "player/intercept/import_interception_state.h"
#include "win32/rect.h"

namespace vt {
// The channel is given the window, the player, the preferences and the monitor rectangles; the
// window states, the tray and the setup dialog reach it through hooks as they are written.
void TfrmMain::ConnectCommandDispatcher() {
    MainCommandTarget::Parts parts;
    parts.window = Handle();
    parts.player = PlayerControl_.get();
    parts.preferences = &preferences_;
    parts.screenRect = [this] { return win32::FromRECT(MonitorRect); };
    parts.workAreaRect = [this] { return win32::FromRECT(WorkAreaRect); };
    MainCommandTarget::Hooks hooks;
    hooks.isFullScreen = [this] { return IsFullScreen(); };
    hooks.openSetupDialog = [this] { OpenSetupDialog(); };
    // Moves and size changes the movie asks for reach the painter, which carries moves out with the
    // next frame and makes its frame bitmap again at the new size.
    hooks.startMoveRequest = [this](Point target) {
        if (renderer_)
            renderer_->RequestMove(target);
        else
            ::SetWindowPos(Handle(), nullptr, target.x, target.y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    hooks.rebuildCaptureBitmap = [this] {
        if (renderer_) renderer_->FreeFrameBitmap();
    };
    Commands_ = std::make_unique<MainCommands>(CommandState_, settings_, memoryFiles_, std::move(parts),
                                               std::move(hooks));
    // The player asks for the screen's depth through its redirected calls, which keep their own copy
    // of the full-screen mode.
    Commands_->SetAfterCommand([this] {
        Interception().SetFullScreenMode(CommandState_.FullScreenMode);
        if (CommandState_.FullScreenDepth != 0)
            Interception().SetFullScreenDepth(CommandState_.FullScreenDepth);
    });
    if (PlayerControl_) Commands_->Connect(*PlayerControl_);
}

} // namespace vt
