/*
 * Puts each try on screen with a new dialog object, so no typed text carries over to the next try.
 */
#include "engine/password/password_questioner_win.h"

#include "engine/password/tfrm_pw_dialog.h"
#include "win32/text.h"

namespace vt {

PasswordEntry Win32PasswordQuestioner::Ask(const PasswordBlock& block) {
    TfrmPWDialog dialog(resources_);
    if (!dialog.Create(owner_, block.dialogTitle, block.promptText)) {
        ::MessageBoxW(nullptr, L"Error creating PW dialog", L"Error", MB_OK);
        // Not confirmed, so AskPassword stops here instead of trying again.
        return {dialog.Text(), false};
    }
    dialog.Run();
    // The window is gone by now; text and result live on in the object.
    return {dialog.Text(), dialog.Result() == 1};
}

void Win32PasswordQuestioner::Pause(std::chrono::milliseconds duration) {
    ::Sleep(static_cast<DWORD>(duration.count()));
}

void Win32PasswordQuestioner::ShowWrongPassword(const std::string& text) {
    ::MessageBoxW(owner_, win32::AnsiToWide(text).c_str(), L"Error", MB_OK);
}

} // namespace vt
