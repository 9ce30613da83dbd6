/*
 * Wires the player's FSCommand event to the command dispatcher, which acts on the main window
 * through the target.
 */
#include "main/main_commands.h"

#include "win32/text.h"

namespace vt {

MainCommands::MainCommands(CommandState& state, MemoryFileTable& memoryFiles, MainCommandTarget::Parts parts,
                           MainCommandTarget::Hooks hooks)
    : target_(std::move(parts), std::move(hooks)),
      dispatcher_(target_, state, memoryFiles, registry_, codePage_) {}

bool MainCommands::Connect(PlayerControl& player) {
    // The target learns of the player before the event is connected, so the first command already
    // finds it there.
    target_.SetPlayer(&player);
    return player.ConnectFsCommand(
        [this](const std::wstring& command, const std::wstring& args) { PlayerFSCommand(command, args); });
}

void MainCommands::PlayerFSCommand(const std::wstring& command, const std::wstring& args) noexcept {
    dispatcher_.PlayerFSCommand(win32::AsUtf16(command), win32::AsUtf16(args));
}

} // namespace vt
