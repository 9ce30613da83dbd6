#pragma once

#include "base/geometry.h"
#include "commands/command_state.h"
#include "commands/notify/engine_keys_win.h"
#include "commands/notify/joystick_output_win.h"
#include "commands/notify/joystick_source_win.h"
#include "commands/notify/notifier.h"
#include "commands/notify/player_variables_win.h"
#include "commands/notify/polling_duties.h"
#include "config/engine_settings.h"
#include "player/player_control.h"
#include "ui/timer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <windows.h>

namespace vt {

// What the engine tells the movie on its own: the size, drag, dock, move and menu notifications the
// movie subscribed to (their variables and keys are in the commands' state), sent as engine keys, the
// start notifications, and the polling timer with the joysticks turned into the cursor, keys or
// variables. Handed the window, the settings, the commands' state and the player.
class MovieNotifications {
public:
    static constexpr UINT_PTR kPollingTimerId = 1220;
    static constexpr UINT kPollingTimerPeriod = 20;
    // The main window's private message that repeats the engine key being sent.
    static constexpr UINT kRepeatKeyMessage = WM_USER + 127;

    // What the main window knows that the notices and the polling timer ask for.
    struct Hooks {
        // The player area in screen coordinates (the joystick's cursor modes).
        std::function<Rect()> playerArea;
        // The screen or chosen monitor, on which message dialogs are centred.
        std::function<Rect()> screenRect;
        // The main window is being destroyed: the polling timer does nothing.
        std::function<bool()> destroying;
        // A caption-bar control under the mouse gets its leave routine once the mouse has left.
        std::function<void()> endHover;
        // The player's size in pixels and the docking edge (when docking is set up), for the start
        // notifications.
        std::function<Size()> playerSize;
        std::function<std::optional<std::int32_t>()> dockingEdge;
    };

    // Starts the polling timer. The joysticks are the system's unless others are given (they must
    // outlive this object).
    MovieNotifications(HWND window, const EngineSettings& settings, CommandState& commands,
                       const PlayerSlot& player, JoystickSource* joysticks = nullptr);
    MovieNotifications(const MovieNotifications&) = delete;
    MovieNotifications& operator=(const MovieNotifications&) = delete;

    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // The joysticks' switches as the settings start them, before the window shows.
    void ResetJoystickSwitches();
    // The joystick mode and the keys of the keys mode from the settings, at show time.
    void MapJoystick();
    // Once the window shows, the size and docking variables the movie subscribed to meanwhile get the
    // window's values (no keys: nothing has changed yet).
    void SendStartNotifications();
    // The player takes a new size (twips): the width and height notifications around the resize.
    void NotifyMovieOfSize(Size twips, const std::function<void()>& resize);

    // The notices of the drag, the docking and the context menu, for the parts that raise them.
    Notifier& Notices() { return notifier_; }

    // A key the engine presses itself, marked as the engine's while it is sent to the window; the
    // notices send theirs with no flags.
    void SendEngineKey(KeyMessage message, std::int32_t key, LPARAM flags = 0) {
        keys_.Send(message, key, flags);
    }
    // The main window's kRepeatKeyMessage.
    void RepeatEngineKey(WPARAM key);

    // A tick of the polling timer while it runs (a forged WM_TIMER of its id when it does not is none).
    bool IsPollingTimer(WPARAM id) const { return id == kPollingTimerId && pollingTimer_.Running(); }
    void PollingTimerTimer();

private:
    class Window;

    const EngineSettings& settings_;
    CommandState& commands_;
    Hooks hooks_;
    PlayerSlotVariables variables_;
    WindowEngineKeys keys_;
    Notifier notifier_;
    WinmmJoystickSource systemJoysticks_;
    JoystickSource& joysticks_;
    WindowJoystickOutput joystickOutput_;
    PollingDuties duties_;
    ui::Timer pollingTimer_;
};

} // namespace vt
