// Steps of the start-up, the run and the shutdown that belong to parts of the engine not written yet.
// Each is called at its place in the order; each is filled in when its part is written.

#include "main/tfrm_main.h"

namespace vt {

// The application window's menu filter used while the full-screen drawing path runs; filled in later.
void TfrmMain::SubclassApplicationWindow() {}

// Until the prompt exists a locked product does not start: refusing is the only answer that does not
// open what the password protects.
bool TfrmMain::RunPasswordPrompt() {
    return false;
}

// The joysticks' start-up switches, the desktop bounds the movement modes keep within (and, for
// bouncing, its speeds), and the layered-window functions looked up at run time; filled in later.
void TfrmMain::ResetJoystickSwitches() {}
void TfrmMain::RecordDesktopBounds() {}
void TfrmMain::LookUpLayeredWindowFunctions() {}

// Installing the player from the session's installer; filled in later. Until then there is no second
// chance for a missing or too old player.
bool TfrmMain::RunPlayerInstallerFallback() {
    return false;
}

// Satellite programs named by the "wtools.ini" files; filled in later.
void TfrmMain::LoadSatelliteList() {}
// The command prefixes handed to plug-ins, and the plug-ins themselves; filled in later.
void TfrmMain::ParseCommandPrefixTable() {}
void TfrmMain::LoadPlugIns() {}
void TfrmMain::RunPlugInsAfterSetUp() {}
void TfrmMain::UnloadPlugIns() {}
// The start-up entry from the preference; filled in later.
void TfrmMain::UpdateWindowsStartupEntry() {}
// The wave-out volume kept while muted; filled in later.
void TfrmMain::RememberWaveOutVolume() {}
// The input hook library; filled in later.
void TfrmMain::StartHookLibrary() {}
void TfrmMain::StopHookLibrary() {}
void TfrmMain::RemoveTaskSwitchHook() {}

// Commands run before the window shows (a program or a plug-in named by the first word); filled in later.
void TfrmMain::RunBeforeShowCommand(const std::string&, HWND) {}
// The display mode of full screen; filled in later.
void TfrmMain::ReleaseDirectDraw() {}

// Window states, skin, tray, audio, joystick and notifications; filled in later.
void TfrmMain::SetUpDocking() {}
void TfrmMain::HideTaskbarButton() {}
void TfrmMain::StartBackgroundAudio() {}
void TfrmMain::StopMedia() {}
void TfrmMain::ShowTrayAndDesktopIcons() {}
void TfrmMain::RemoveTrayIcon() {}
void TfrmMain::ApplySkin() {}
void TfrmMain::MapJoystick() {}
void TfrmMain::SendStartNotifications() {}
void TfrmMain::LeaveFullScreen() {}
void TfrmMain::NotifyPlayerOfClose() {}
void TfrmMain::RunMovementStep() {}
void TfrmMain::RemoveWToolsFiles() {}
bool TfrmMain::IsFullScreen() const {
    return false;
}
// The movie's width and height notifications (key down, the two variables, key up); filled in later.
void TfrmMain::NotifyMovieOfSize(Size) {}
// The custom-item action of the context menu (the movie's notification key and variable); filled in
// later.
void TfrmMain::RunCustomItemAction(const std::string&) {}

// The setup dialog of a configuration start; filled in later. Until then it closes at once, and with
// it the engine.
void TfrmMain::OpenSetupDialog() {}

} // namespace vt
