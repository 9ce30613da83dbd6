#include "main/main_commands.h"

namespace vt {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the player's texts are UTF-16 as they come");

void LoadCommandStateFromSettings(const EngineSettings& settings, CommandState& state) {
    state.ClickToMove = settings.ClickToMove() == 1;
    state.AlwaysFullScreen = settings.AlwaysFullScreen() == 1;
    state.MovementMode = settings.MovementMode();
    state.OnTopValue = settings.OnTopValue();
    state.BounceValue = settings.BounceValue();
    state.FollowMouseValue = settings.FollowMouseValue();
    state.AlwaysAtBottom = settings.AlwaysAtBottom();
    state.FullScreenMode = settings.FullScreenMode();
    if (state.MovementMode == CommandState::MoveBouncing) {
        state.BounceStepX = state.BounceValue;
        state.BounceStepY = state.BounceValue;
    }
}

void StoreCommandStateInSettings(const CommandState& state, EngineSettings& settings) {
    settings.SetClickToMove(state.ClickToMove ? 1 : 0);
    settings.SetMovementMode(state.MovementMode);
    settings.SetOnTopValue(state.OnTopValue);
    settings.SetBounceValue(state.BounceValue);
    settings.SetFollowMouseValue(state.FollowMouseValue);
    settings.SetAlwaysAtBottom(state.AlwaysAtBottom);
    settings.SetFullScreenMode(state.FullScreenMode);
}

MainCommands::MainCommands(CommandState& state, EngineSettings& settings, MemoryFileTable& memoryFiles,
                           MainCommandTarget::Parts parts, MainCommandTarget::Hooks hooks)
    : state_(state), settings_(settings), target_(std::move(parts), std::move(hooks)),
      dispatcher_(target_, state_, memoryFiles, registry_, codePage_) {
    LoadCommandStateFromSettings(settings_, state_);
}

bool MainCommands::Connect(PlayerControl& player) {
    target_.SetPlayer(&player);
    return player.ConnectFsCommand(
        [this](const std::wstring& command, const std::wstring& args) { PlayerFSCommand(command, args); });
}

void MainCommands::PlayerFSCommand(const std::wstring& command, const std::wstring& args) noexcept {
    dispatcher_.PlayerFSCommand(
        std::u16string_view(reinterpret_cast<const char16_t*>(command.data()), command.size()),
        std::u16string_view(reinterpret_cast<const char16_t*>(args.data()), args.size()));
    try {
        StoreCommandStateInSettings(state_, settings_);
        if (afterCommand_) afterCommand_();
    } catch (...) {
        // The record and the copies keep their earlier values; the command itself has acted.
    }
}

} // namespace vt
