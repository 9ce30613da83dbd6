#include "commands/notify/player_variables_win.h"

#include "win32/text.h"

namespace vt {

std::optional<std::string> PlayerSlotVariables::GetVariable(std::string_view) {
    return std::nullopt;
}

void PlayerSlotVariables::SetVariable(std::string_view name, std::string_view value) {
    if (player_) player_->SetVariable(win32::AnsiToWide(name), win32::AnsiToWide(value));
}

} // namespace vt
