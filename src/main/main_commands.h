#pragma once

#include "commands/ansi_code_page_win.h"
#include "commands/command_dispatcher.h"
#include "commands/command_state.h"
#include "commands/memory_file_table.h"
#include "commands/registry_roots_win.h"
#include "config/engine_settings.h"
#include "main/main_command_target.h"
#include "player/player_control.h"

#include <functional>
#include <string>

namespace vt {

// The movie's command channel of the main window: the dispatcher with the Win32 target, the system
// registry and the ANSI code page, connected to the player's FSCommand event.
//
// The commands keep their state in CommandState; the fields the settings record also carries (the
// drag switch, the movement mode and its values, the at-bottom flag and the full-screen mode) start
// from the record and are written back to it after every command, so both agree.
class MainCommands {
public:
    MainCommands(CommandState& state, EngineSettings& settings, MemoryFileTable& memoryFiles,
                 MainCommandTarget::Parts parts, MainCommandTarget::Hooks hooks);
    MainCommands(const MainCommands&) = delete;
    MainCommands& operator=(const MainCommands&) = delete;

    // Makes this channel the handler of the player's FSCommand event. The player must not outlive
    // the channel without DisconnectFsCommand (PlayerControl's destructor does that).
    bool Connect(PlayerControl& player);

    // The handler of FSCommand. Never throws.
    void PlayerFSCommand(const std::wstring& command, const std::wstring& args) noexcept;

    // Called after every command, once the settings record has been brought in step: for the parts
    // that keep copies of what commands change.
    void SetAfterCommand(std::function<void()> afterCommand) { afterCommand_ = std::move(afterCommand); }

    CommandDispatcher& Dispatcher() { return dispatcher_; }
    MainCommandTarget& Target() { return target_; }

private:
    CommandState& state_;
    EngineSettings& settings_;
    Win32RegistryRoots registry_;
    Win32AnsiCodePage codePage_;
    MainCommandTarget target_;
    CommandDispatcher dispatcher_;
    std::function<void()> afterCommand_;
};

// The command state's fields that start from the settings record; a movement mode of bouncing also
// starts both bouncing steps at its value.
void LoadCommandStateFromSettings(const EngineSettings& settings, CommandState& state);
// The command state's fields that the settings record carries too, written back to it.
void StoreCommandStateInSettings(const CommandState& state, EngineSettings& settings);

} // namespace vt
