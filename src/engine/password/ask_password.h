#pragma once

// The password question at start-up: up to three tries, a cancel ends it at once.

#include "config/engine_settings.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace vt {

inline constexpr int kPasswordTries = 3;
// The pause between a wrong answer and its message.
inline constexpr std::chrono::milliseconds kWrongPasswordPause{333};

// The main window's copy of the password settings.
struct PasswordBlock {
    bool required = false;
    std::uint32_t check = 0;
    std::string errorText;
    std::string promptText;
    std::string dialogTitle;
};
PasswordBlock PasswordBlockFrom(const EngineSettings& settings);

// What one showing of the dialog gave: the text, and whether it was confirmed with OK (a cancelled
// or closed dialog, or one that could not be made, is not).
struct PasswordEntry {
    std::string text;
    bool confirmed = false;
};

// The user's side of the question.
class PasswordQuestioner {
public:
    virtual ~PasswordQuestioner() = default;
    virtual PasswordEntry Ask(const PasswordBlock& block) = 0;
    virtual void Pause(std::chrono::milliseconds duration) = 0;
    virtual void ShowWrongPassword(const std::string& text) = 0;
};

// Whether start-up may go on. A cancel is known by the dialog's result, never by the text it gives,
// so no password can open a product by matching what a cancelled dialog delivers.
bool AskPassword(const PasswordBlock& block, PasswordQuestioner& questioner);

} // namespace vt
