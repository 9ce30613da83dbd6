/*
 * Passes a closing dialog's choices on in a fixed order: the boxes are saved first, and the
 * reloaded preferences, not the boxes, then decide each call on the target.
 */
#include "window/setup/setup_closing.h"

namespace vt {

void CloseSetupDialog(bool changed, const SetupBoxStates& boxes, PreferenceStore& preferences,
                      bool configurationStart, SetupCloseTarget& target) {
    if (changed) {
        preferences.SaveSetupAndReload(CheckBoxesOf(boxes));
        const UserPreferences& now = preferences.Values();
        target.SetRunAtStartup(now.WindowsStartup == 1);
        target.SetSoundMuted(now.Mute == 1);
        // The audio file does not depend on Mute: it stops at an AudioMute of 1 and starts at any
        // other value.
        if (now.AudioMute != 1)
            target.StartAudio();
        else
            target.StopAudioIfPlaying();
        if (!configurationStart) {
            if (now.SystemTray_Icon == 1)
                target.ShowTrayIcon();
            else
                target.LeaveTray();
            target.SetTopmost(now.AlwaysOnTop == 1);
        }
    }
    if (configurationStart) target.CloseMainWindow();
}

} // namespace vt
