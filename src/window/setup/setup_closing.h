#pragma once

#include "config/preference_store.h"
#include "window/setup/setup_boxes.h"

namespace vt {

// What the setup dialog's changes reach besides the registry.
class SetupCloseTarget {
public:
    virtual ~SetupCloseTarget() = default;
    virtual void SetRunAtStartup(bool on) = 0;
    virtual void SetSoundMuted(bool muted) = 0;
    virtual void StartAudio() = 0;
    virtual void StopAudioIfPlaying() = 0;
    // The tray icon is added again (the window may live on in the tray).
    virtual void ShowTrayIcon() = 0;
    // The icon goes, the taskbar button shows and the window is restored.
    virtual void LeaveTray() = 0;
    virtual void SetTopmost(bool on) = 0;
    virtual void CloseMainWindow() = 0;
};

// The dialog closes. Without a change nothing is written. With one, every box is written and the
// preferences read back with the forcing rules; then the start-up entry, the sound mute, the audio
// file, the tray icon and the topmost band follow them (the tray and the band only outside the
// configuration start). In the configuration start the main window closes either way.
void CloseSetupDialog(bool changed, const SetupBoxStates& boxes, PreferenceStore& preferences,
                      bool configurationStart, SetupCloseTarget& target);

} // namespace vt
