// The main window's side of the redirection of the player's system calls: what the replacements read
// (the in-memory files, the path macros, the settings, the window, the sound and cursor switches, the
// engine's menu items) and the keys the window has seen down.

#include "main/tfrm_main.h"
#include "player/intercept/drawing_interception.h"
#include "player/intercept/import_interception.h"
#include "player/intercept/player_menu.h"

namespace vt {
namespace {

// The drawing calls are redirected once per process; a second main window would find them done.
bool& DrawingInterceptionInstalled() {
    static bool installed = false;
    return installed;
}

} // namespace

// Everything the replacements read is handed over before the first module is scanned, so the player
// never sees a replacement with half its state.
void TfrmMain::ConfigureInterception() {
    InterceptionState& state = Interception();
    if (PlayerControl_) pathMacros_.SetPlayerVersion(PlayerControl_->FlashVersion());
    state.SetMemoryFiles(&memoryFiles_);
    state.SetPathMacros(&pathMacros_);
    state.SetSettings(&settings_);
    state.SetMainWindow(reinterpret_cast<std::uintptr_t>(Handle()));
    UpdateSoundMute();
    state.SetCustomCursorPath(items_.CursorFilePath);
    state.SetMenuStateSource([this] { return menu_->PlayerMenuState(); });
    state.SetExtraLineHandler([this](std::uint32_t id) { menu_->RunExtraLine(id); });
    state.SetCommandState(&CommandState_);
}

// The replacements stay in the modules for the life of the process; from here on they find nothing
// of this window and hand every call to the system.
void TfrmMain::ReleaseInterception() {
    InterceptionState& state = Interception();
    state.SetMenuStateSource({});
    state.SetExtraLineHandler({});
    state.SetCommandState(nullptr);
    state.SetMainWindow(0);
    state.SetSoundMuted(false);
    state.SetCustomCursorPath("");
    state.SetMemoryFiles(nullptr);
    state.SetPathMacros(nullptr);
    state.SetSettings(nullptr);
    state.Keys().Clear();
}

void TfrmMain::InterceptPlayerImports() {
    vt::InterceptPlayerImports();
}

void TfrmMain::InterceptUrlmonImports() {
    vt::InterceptUrlmonImports();
}

void TfrmMain::InterceptShlwapiImports() {
    vt::InterceptShlwapiImports();
}

void TfrmMain::InstallDrawingInterception() {
    bool& installed = DrawingInterceptionInstalled();
    if (!installed) installed = vt::InstallDrawingInterception(settings_.OpaquePlayer() == 1);
}

// The movie is silent while the user's sound preference says so, and while the splash screen shows.
void TfrmMain::UpdateSoundMute() {
    Interception().SetSoundMuted(preferences_->Values().Mute == 1 || splashShowing_);
}

void TfrmMain::ClearMutedMark() {
    Interception().SetSoundMuted(false);
}

// The keys the player's key-state calls see as down: those the window was told of while keyboard
// input reaches the movie.
void TfrmMain::RecordKey(UINT message, WPARAM key) {
    if (preferences_->Values().KeyboardInteraction == 0) return;
    if (message == WM_KEYDOWN) Interception().Keys().Press(static_cast<unsigned>(key));
    if (message == WM_KEYUP) Interception().Keys().Release(static_cast<unsigned>(key));
}

} // namespace vt
