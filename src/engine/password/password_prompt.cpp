#include "engine/password/password_prompt.h"

namespace vt {

PasswordPrompt::PasswordPrompt(HWND owner, const EngineSettings& settings)
    : owner_(owner), settings_(settings) {}

// Not built yet: the dialog. Until it exists a locked product does not start: refusing is the only
// answer that does not open what the password protects.
bool PasswordPrompt::AskPassword() {
    return false;
}

} // namespace vt
