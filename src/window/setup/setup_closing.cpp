#include "window/setup/setup_closing.h"

namespace vt {

void CloseSetupDialog(bool changed, const SetupBoxStates& boxes, const SetupCloseContext& context,
                      SetupCloseTarget& target) {
    if (changed) {
        try {
            SaveSettingsToRegistry(context.store, context.keyPath, CheckBoxesOf(boxes));
        } catch (const RegistryError&) {
            // What was written stays; the preferences are read back all the same.
        }
        try {
            LoadSettingsFromRegistry(context.store, context.keyPath, context.rules, context.preferences);
        } catch (const RegistryError&) {
            // The forcing rules were applied before the error left.
        }
        const UserPreferences& preferences = context.preferences;
        target.SetRunAtStartup(preferences.WindowsStartup == 1);
        target.SetSoundMuted(preferences.Mute == 1);
        if (preferences.AudioMute != 1)
            target.StartAudio();
        else
            target.StopAudioIfPlaying();
        if (!context.configurationStart) {
            if (preferences.SystemTray_Icon == 1)
                target.ShowTrayIcon();
            else
                target.LeaveTray();
            target.SetTopmost(preferences.AlwaysOnTop == 1);
        }
    }
    if (context.configurationStart) target.CloseMainWindow();
}

} // namespace vt
