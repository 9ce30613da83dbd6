#include "window/tray/tray_and_sound.h"

namespace vt {

TrayAndSound::TrayAndSound(HWND window, const EngineSettings& settings, PreferenceStore& preferences,
                           const SessionItems& items, std::function<void()> soundChanged)
    : window_(window), settings_(settings), preferences_(preferences), items_(items),
      soundChanged_(std::move(soundChanged)) {}

void TrayAndSound::UpdateWindowsStartupEntry() {
    // Not built yet: the start-up entry in the registry.
}

void TrayAndSound::RememberWaveOutVolume() {
    // Not built yet: the wave-out volume kept while muted.
}

void TrayAndSound::HideTaskbarButton() {
    // Not built yet: hiding the taskbar button.
}

void TrayAndSound::StartAudio() {
    // Not built yet: playing the session's audio file.
}

void TrayAndSound::StopMedia() {
    // Not built yet: stopping the audio file's playback.
}

void TrayAndSound::ShowTrayAndDesktopIcons() {
    // Not built yet: the tray icon and the desktop shortcut.
}

void TrayAndSound::RemoveTrayIcon() {
    // Not built yet: the tray icon.
}

void TrayAndSound::ShowBalloon(const BalloonRecord&) {
    // Not built yet: the balloon needs the tray icon.
}

void TrayAndSound::RestoreApplication() {
    // Not built yet: restoring the minimised application.
}

// The toggled value is saved and the preferences read again, so a value the settings force wins at
// once; the movie's sound then follows the preference.
void TrayAndSound::ToggleSound() {
    UserPreferences& values = preferences_.Values();
    values.Mute = values.Mute == 1 ? 0 : 1;
    preferences_.SaveTogglesAndReload();
    if (soundChanged_) soundChanged_();
}

void TrayAndSound::ToggleAudio() {
    UserPreferences& values = preferences_.Values();
    values.AudioMute = values.AudioMute == 1 ? 0 : 1;
    preferences_.SaveTogglesAndReload();
    if (preferences_.Values().AudioMute == 1)
        StopMedia();
    else
        StartAudio();
}

} // namespace vt
