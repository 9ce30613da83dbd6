#pragma once

#include "engine/password/ask_password.h"

#include <windows.h>

namespace vt {

// The password question on screen: the dialog owned by the main window, the pause, and the wrong
// password's message box on the main window.
class Win32PasswordQuestioner : public PasswordQuestioner {
public:
    Win32PasswordQuestioner(HWND owner, HINSTANCE resources) : owner_(owner), resources_(resources) {}

    PasswordEntry Ask(const PasswordBlock& block) override;
    void Pause(std::chrono::milliseconds duration) override;
    void ShowWrongPassword(const std::string& text) override;

private:
    HWND owner_;
    HINSTANCE resources_;
};

} // namespace vt
