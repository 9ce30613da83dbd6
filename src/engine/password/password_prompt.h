#pragma once

#include "config/engine_settings.h"

#include <windows.h>

namespace vt {

// The password prompt of a locked product (`TfrmPWDialog`): asks for the password, up to three times,
// and checks it against the settings' check number. Handed the main window (the dialog's owner) and
// the settings.
class PasswordPrompt {
public:
    PasswordPrompt(HWND owner, const EngineSettings& settings);
    PasswordPrompt(const PasswordPrompt&) = delete;
    PasswordPrompt& operator=(const PasswordPrompt&) = delete;

    // Whether the start-up may go on.
    bool AskPassword();

private:
    HWND owner_;
    const EngineSettings& settings_;
};

} // namespace vt
