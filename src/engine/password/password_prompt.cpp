#include "engine/password/password_prompt.h"

#include "engine/password/ask_password.h"
#include "engine/password/password_questioner_win.h"

namespace vt {

PasswordPrompt::PasswordPrompt(HWND owner, const EngineSettings& settings)
    : owner_(owner), settings_(settings) {}

// The dialog and the icon are resources of the engine's own file.
bool PasswordPrompt::AskPassword() {
    Win32PasswordQuestioner questioner(owner_, ::GetModuleHandleW(nullptr));
    return vt::AskPassword(PasswordBlockFrom(settings_), questioner);
}

} // namespace vt
