/*
 * Forwards variable writes to the main window's player as wide text; without a player a write is
 * dropped.
 */
#include "commands/notify/player_variables_win.h"

#include "win32/text.h"

namespace vt {

std::optional<std::u16string> PlayerSlotVariables::GetVariable(std::u16string_view) {
    return std::nullopt;
}

void PlayerSlotVariables::SetVariable(std::u16string_view name, std::u16string_view value) {
    if (player_) player_->SetVariable(win32::ToWide(name), win32::ToWide(value));
}

} // namespace vt
