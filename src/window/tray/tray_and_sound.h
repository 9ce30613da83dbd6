#pragma once

#include "commands/balloon.h"
#include "config/engine_settings.h"
#include "config/preference_store.h"
#include "session/session_items.h"
#include "ui/timer.h"
#include "win32/unique_handle.h"
#include "window/tray/audio_playback.h"
#include "window/tray/mci_media_player_win.h"
#include "window/tray/tray_icon_record.h"
#include "window/tray/tray_icon_win.h"
#include "window/tray/tray_mouse_rule.h"

#include <cstdint>
#include <functional>
#include <future>
#include <windows.h>

namespace vt {

// The main window on the desktop: the tray icon with its balloon and menu, the desktop shortcut, the
// entry that starts the executable with Windows, the taskbar button, and the sound switches with the
// playback of the session's audio file. Handed the window, the settings, the preferences and the
// session's items (the audio file); soundChanged is called when the sound preference changed, so the
// movie's sound follows it.
class TrayAndSound {
public:
    // The tray menu waits this timer out, so that a double click can cancel it.
    static constexpr UINT_PTR kTimer2Id = 2;

    struct Hooks {
        // Minimizing the application releases the setup dialog.
        std::function<void()> releaseSetupDialog;
        // The application came back: the caption's maximize button and a pending full screen follow.
        std::function<void()> restored;
    };

    TrayAndSound(HWND window, const EngineSettings& settings, PreferenceStore& preferences,
                 const SessionItems& items, std::function<void()> soundChanged);
    TrayAndSound(const TrayAndSound&) = delete;
    TrayAndSound& operator=(const TrayAndSound&) = delete;
    ~TrayAndSound();

    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // The tray menu's timer, the media device's notices and the window's minimising: true, with result
    // set, when one of them was handled.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The tray icon's mouse message (WM_USER+30, the mouse message in lParam).
    void TrayNotification(WPARAM wParam, LPARAM lParam);
    // The audio file's loop step (WM_USER+121).
    void AudioLoopStep() { audio_.LoopStep(); }

    // The start-up entry as the preference wants it, at start.
    void UpdateWindowsStartupEntry();
    // The wave-out volume kept while the sound preference mutes the movie, at start. It is read on a
    // thread of its own once the window is up (WindowShown), since the first question to the sound
    // device starts the system's audio stack, which would otherwise compete with the window's own
    // start; the getter waits for the answer.
    void RememberWaveOutVolume();
    // The main window has shown, or will not: the volume is read from here on.
    void WindowShown();
    std::uint32_t RememberedWaveOutVolume() const {
        return waveOutVolume_.valid() ? waveOutVolume_.get() : 0;
    }
    // No taskbar button, when the settings ask for none; at show time.
    void HideTaskbarButton();
    // The session's audio file, at show time unless the audio preference mutes it.
    void StartAudio();
    // Stops the audio file if it plays.
    void StopMedia();
    // At shutdown: stops the audio file and lets the media device go.
    void ReleaseMedia();
    // The tray icon and the desktop shortcut as the preferences want them, at show time; the icon
    // goes again at shutdown.
    void ShowTrayAndDesktopIcons();
    // Adds the tray icon afresh (MoveToTray); whether it is there.
    bool MoveToTray();
    bool TrayIconAdded() const { return icon_.Added(); }
    void RemoveTrayIcon();
    // The icon goes, the window gets its taskbar button back and is restored (the tray preference was
    // turned off in the setup dialog).
    void LeaveTray();
    // The movie's "balloon" on the tray icon.
    void ShowBalloon(const BalloonRecord& balloon);
    // The movie's "restore": the application back from the minimised state or the tray.
    void RestoreApplication();

    // The menu toggles of the sound ("Sound"), of the audio file ("MIDI") and of the start-up entry
    // ("Run on Windows startup").
    void ToggleSound();
    void ToggleAudio();
    void ToggleRunAtStartup();
    // The start-up entry written or deleted.
    void SetRunAtStartup(bool on);

private:
    void Timer2Timer();
    void ApplicationMinimized();

    HWND window_;
    const EngineSettings& settings_;
    PreferenceStore& preferences_;
    const SessionItems& items_;
    std::function<void()> soundChanged_;
    Hooks hooks_;
    TrayIconRecord TrayIconData;
    TrayIcon icon_;
    TrayMouseRule trayMouse_;
    ui::Timer Timer2;
    MciMediaPlayer MediaPlayer1;
    AudioPlayback audio_;
    // Set once the window is up; outlives the reading thread, which the future waits for.
    win32::UniqueHandle windowShown_;
    std::shared_future<std::uint32_t> waveOutVolume_;
};

} // namespace vt
