#pragma once

#include "config/engine_settings.h"
#include "config/preference_store.h"

#include <functional>
#include <windows.h>

namespace vt {

// The setup dialog (`TSetupFrm`): the user's preferences as check boxes. Handed the main window (its
// owner), the settings and the preferences; closed is called when the dialog goes, with whether the
// user kept the changes.
class SetupDialog {
public:
    SetupDialog(HWND owner, const EngineSettings& settings, PreferenceStore& preferences,
                std::function<void(bool changesKept)> closed);
    SetupDialog(const SetupDialog&) = delete;
    SetupDialog& operator=(const SetupDialog&) = delete;

    // Opens the dialog without waiting for it (an open one is replaced). In a configuration start
    // the engine closes once the dialog has gone.
    void Open();
    bool Visible() const { return false; }

private:
    HWND owner_;
    const EngineSettings& settings_;
    PreferenceStore& preferences_;
    std::function<void(bool)> closed_;
};

} // namespace vt
