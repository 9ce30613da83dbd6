// The main window's side of the movie's command channel.

#include "main/tfrm_main.h"
#include "win32/rect.h"

namespace vt {

// The channel is given the window, the player, the preferences and the monitor rectangles; what the
// commands do to the parts of the engine goes to those parts.
void TfrmMain::ConnectCommandDispatcher() {
    MainCommandTarget::Parts parts;
    parts.window = Handle();
    parts.player = PlayerControl_.get();
    parts.preferences = &preferences_->Values();
    parts.screenRect = [this] { return win32::FromRECT(MonitorRect); };
    parts.workAreaRect = [this] { return win32::FromRECT(WorkAreaRect); };
    MainCommandTarget::Hooks hooks;
    hooks.isFullScreen = [this] { return states_->IsFullScreen(); };
    hooks.setFullScreen = [this](bool on) { states_->SetFullScreen(on); };
    hooks.setStayOnTop = [this](bool on) { states_->SetStayOnTop(on); };
    hooks.openSetupDialog = [this] { setup_->Open(); };
    hooks.restoreApplication = [this] { tray_->RestoreApplication(); };
    hooks.runPluginHooks = [this](std::string& text) { return plugins_->RunPluginHooks(text); };
    hooks.tryDdeCommand = [this](std::string_view args) { return programs_->TryDdeCommand(args); };
    hooks.runProgram = [this](std::string_view commandLine) { programs_->RunExecCommand(commandLine); };
    hooks.showBalloon = [this](const BalloonRecord& balloon) { tray_->ShowBalloon(balloon); };
    hooks.captionChanged = [this](std::u16string_view caption) { caption_->CaptionChanged(caption); };
    // Moves and size changes the movie asks for reach the painter, which carries moves out with the
    // next frame and makes its frame bitmap again at the new size.
    hooks.startMoveRequest = [this](Point target) {
        if (renderer_)
            renderer_->RequestMove(target);
        else
            ::SetWindowPos(Handle(), nullptr, target.x, target.y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    hooks.windowPlaced = [this] {
        if (renderer_) renderer_->CancelMove();
    };
    hooks.rebuildCaptureBitmap = [this] {
        if (renderer_) renderer_->FreeFrameBitmap();
    };
    Commands_ =
        std::make_unique<MainCommands>(CommandState_, memoryFiles_, std::move(parts), std::move(hooks));
    if (PlayerControl_) Commands_->Connect(*PlayerControl_);
}

} // namespace vt
