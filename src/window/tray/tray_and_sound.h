#pragma once

#include "commands/balloon.h"
#include "config/engine_settings.h"
#include "config/preference_store.h"
#include "session/session_items.h"

#include <functional>
#include <windows.h>

namespace vt {

// The main window on the desktop: the tray icon with its balloon and menu, the desktop shortcut, the
// entry that starts the executable with Windows, the taskbar button, and the sound switches with the
// playback of the session's audio file. Handed the window, the settings, the preferences and the
// session's items (the audio file); soundChanged is called when the sound preference changed, so the
// movie's sound follows it.
class TrayAndSound {
public:
    TrayAndSound(HWND window, const EngineSettings& settings, PreferenceStore& preferences,
                 const SessionItems& items, std::function<void()> soundChanged);
    TrayAndSound(const TrayAndSound&) = delete;
    TrayAndSound& operator=(const TrayAndSound&) = delete;

    // The start-up entry as the preference wants it, at start.
    void UpdateWindowsStartupEntry();
    // The wave-out volume kept while the sound preference mutes the movie, at start.
    void RememberWaveOutVolume();
    // No taskbar button, when the settings ask for none; at show time.
    void HideTaskbarButton();
    // The session's audio file, at show time unless the audio preference mutes it.
    void StartAudio();
    void StopMedia();
    // The tray icon and the desktop shortcut as the preferences want them, at show time; the icon
    // goes again at shutdown.
    void ShowTrayAndDesktopIcons();
    void RemoveTrayIcon();
    // The movie's "balloon" on the tray icon.
    void ShowBalloon(const BalloonRecord& balloon);
    // The movie's "restore": the application back from the minimised state.
    void RestoreApplication();

    // The menu toggles of the sound ("Sound") and of the audio file ("MIDI").
    void ToggleSound();
    void ToggleAudio();

private:
    HWND window_;
    const EngineSettings& settings_;
    PreferenceStore& preferences_;
    const SessionItems& items_;
    std::function<void()> soundChanged_;
};

} // namespace vt
