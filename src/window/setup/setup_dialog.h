#pragma once

#include "config/engine_settings.h"
#include "config/preference_store.h"
#include "window/setup/setup_closing.h"
#include "window/setup/tsetup_frm.h"

#include <functional>
#include <memory>
#include <windows.h>

namespace vt {

// The setup dialog (`TSetupFrm`): the user's preferences as check boxes. Handed the main window (its
// owner), the settings and the preferences; what the dialog's changes reach besides the registry
// (the start-up entry, the sound, the audio file, the tray) goes through Effects.
class SetupDialog {
public:
    struct Effects {
        std::function<void(bool on)> setRunAtStartup;
        std::function<void()> soundChanged;
        std::function<void()> startAudio;
        std::function<void()> stopAudio;
        std::function<void()> showTrayIcon;
        std::function<void()> leaveTray;
    };

    SetupDialog(HWND owner, const EngineSettings& settings, PreferenceStore& preferences);
    SetupDialog(const SetupDialog&) = delete;
    SetupDialog& operator=(const SetupDialog&) = delete;
    ~SetupDialog();

    void SetEffects(Effects effects) { effects_ = std::move(effects); }

    // Opens the dialog without waiting for it (an open one is replaced).
    void Open();
    // The configuration start: the same dialog, and the engine closes once it has gone.
    void OpenForConfiguration();
    bool Visible() const;
    // Minimizing the application lets the dialog go without its changes.
    void Release();

private:
    class CloseTarget;
    void OpenDialog(bool configurationStart);
    void Closed(bool changed, const SetupBoxStates& boxes);

    HWND owner_;
    const EngineSettings& settings_;
    PreferenceStore& preferences_;
    Effects effects_;
    std::unique_ptr<TSetupFrm> form_;
    // A dialog that closed itself is let go at the next opening: it cannot go while it is closing.
    std::unique_ptr<TSetupFrm> closedForm_;
    bool configurationStart_ = false;
};

} // namespace vt
