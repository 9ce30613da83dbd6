/*
 * Copies the password settings into a block, then runs the question loop on it. The loop reaches
 * the user only through the questioner interface, so it holds no window code.
 */
#include "engine/password/ask_password.h"

#include "engine/password_hash.h"

namespace vt {

PasswordBlock PasswordBlockFrom(const EngineSettings& settings) {
    PasswordBlock block;
    // Any value but 0 asks: a locked product never opens unasked.
    block.required = settings.PasswordRequired() != 0;
    block.check = settings.PasswordCheck();
    block.errorText = settings.WrongPasswordText();
    block.promptText = settings.PasswordPrompt();
    block.dialogTitle = settings.DialogTitle();
    return block;
}

bool AskPassword(const PasswordBlock& block, PasswordQuestioner& questioner) {
    if (!block.required) return true;
    for (int attempt = 0; attempt < kPasswordTries; ++attempt) {
        const PasswordEntry entry = questioner.Ask(block);
        if (!entry.confirmed) return false;
        // The hash drops outer blanks, so " abc " matches wherever "abc" does.
        if (PasswordHash(entry.text) == block.check) return true;
        // The last wrong answer gets the pause and message too.
        questioner.Pause(kWrongPasswordPause);
        questioner.ShowWrongPassword(block.errorText);
    }
    return false;
}

} // namespace vt
