#pragma once

#include "commands/ansi_code_page_win.h"
#include "commands/command_dispatcher.h"
#include "commands/command_state.h"
#include "commands/memory_file_table.h"
#include "commands/registry_roots_win.h"
#include "main/main_command_target.h"
#include "player/player_control.h"

#include <string>

namespace vt {

// The movie's command channel of the main window: the dispatcher with the Win32 target, the system
// registry and the ANSI code page, connected to the player's FSCommand event. The commands keep
// their state in the CommandState they are given, the one copy every reader uses.
class MainCommands {
public:
    MainCommands(CommandState& state, MemoryFileTable& memoryFiles, MainCommandTarget::Parts parts,
                 MainCommandTarget::Hooks hooks);
    MainCommands(const MainCommands&) = delete;
    MainCommands& operator=(const MainCommands&) = delete;

    // Makes this channel the handler of the player's FSCommand event. The player must not outlive
    // the channel without DisconnectFsCommand (PlayerControl's destructor does that).
    bool Connect(PlayerControl& player);

    // The handler of FSCommand. Never throws.
    void PlayerFSCommand(const std::wstring& command, const std::wstring& args) noexcept;

    CommandDispatcher& Dispatcher() { return dispatcher_; }
    MainCommandTarget& Target() { return target_; }

private:
    Win32RegistryRoots registry_;
    Win32AnsiCodePage codePage_;
    MainCommandTarget target_;
    CommandDispatcher dispatcher_;
};

} // namespace vt
