/*
 * Ties the notifier, the engine keys, the player's variables and the joystick polling to one main
 * window. The constructor starts the polling timer, and each tick hands the polling duties a view
 * of the window together with the command state that holds the joystick switches. The hooks arrive
 * separately through SetHooks, so each is tested before it is called, and a missing one skips its
 * step or counts as an empty or false answer. Joystick polling stays idle until MapJoystick has
 * run with a mode above 0.
 */
#include "commands/notify/movie_notifications.h"

#include "commands/command_text.h"
#include "commands/notify/joystick_keys.h"
#include "commands/notify/message_dialogs_win.h"

#include <string>

namespace vt {
namespace {

// A popup menu of this thread is being tracked (the context menu or the player's own).
bool ThreadInMenu() {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless cbSize is set; a failed call counts as no menu.
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetCurrentThreadId(), &info) &&
           (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) != 0;
}

} // namespace

// The main window as the polling timer's duties see it, through the hooks.
class MovieNotifications::Window : public PollingWindow {
public:
    explicit Window(const Hooks& hooks) : hooks_(hooks) {}
    bool Destroying() override { return hooks_.destroying && hooks_.destroying(); }
    void EndHoverWhenLeft() override {
        if (hooks_.endHover) hooks_.endHover();
    }
    std::size_t CountWindows() override { return CountThreadWindows(); }
    void CentreNewDialogs() override {
        if (hooks_.screenRect) CentreNewMessageDialogs(hooks_.screenRect());
    }

private:
    // Only a reference, so a Window must not outlive the hooks; PollingTimerTimer builds one for
    // each tick.
    const Hooks& hooks_;
};

// Members are initialised in the order the class declares them: variables_ and keys_ must come
// before the notifier that refers to them, and systemJoysticks_ before joysticks_, which may bind
// to it. The lambda reads hooks_ when it is called, so hooks set after construction take effect.
MovieNotifications::MovieNotifications(HWND window, const EngineSettings& settings, CommandState& commands,
                                       const PlayerSlot& player, JoystickSource* joysticks)
    : settings_(settings), commands_(commands), variables_(player), keys_(window),
      notifier_(commands, variables_, keys_), joysticks_(joysticks ? *joysticks : systemJoysticks_),
      joystickOutput_({window, &variables_, &ThreadInMenu,
                       [this] { return hooks_.playerArea ? hooks_.playerArea() : Rect{}; }}),
      pollingTimer_(window, kPollingTimerId) {
    pollingTimer_.Start(kPollingTimerPeriod);
}

void MovieNotifications::ResetJoystickSwitches() {
    commands_.Joystick1Disabled = settings_.Joystick1DisabledAtStart() != 0;
    commands_.Joystick2Disabled = settings_.Joystick2DisabledAtStart() != 0;
}

void MovieNotifications::MapJoystick() {
    duties_.MapJoystick(static_cast<JoystickMode>(settings_.JoystickMode()), JoystickKeyMaps(settings_));
}

void MovieNotifications::SendStartNotifications() {
    if (hooks_.playerSize) {
        // The hook gives pixels and the variables take twips, 20 to a pixel: a width of 550 is
        // written as 11000.
        const Size size = hooks_.playerSize();
        if (!commands_.WidthNotificationVar.empty())
            variables_.SetVariable(commands_.WidthNotificationVar, DecimalText(size.width * 20));
        if (!commands_.HeightNotificationVar.empty())
            variables_.SetVariable(commands_.HeightNotificationVar, DecimalText(size.height * 20));
    }
    if (hooks_.dockingEdge && !commands_.DockNotificationVar.empty())
        if (const std::optional<std::int32_t> edge = hooks_.dockingEdge())
            variables_.SetVariable(commands_.DockNotificationVar, DecimalText(*edge));
}

void MovieNotifications::NotifyMovieOfSize(Size twips, const std::function<void()>& resize) {
    notifier_.Resize(twips, resize);
}

void MovieNotifications::RepeatEngineKey(WPARAM key) {
    // The qualifier is needed because this method's name hides the free function of the same name.
    vt::RepeatEngineKey(keys_, static_cast<std::int32_t>(key));
}

void MovieNotifications::PollingTimerTimer() {
    Window window(hooks_);
    duties_.Tick(window, commands_, joysticks_, joystickOutput_);
}

} // namespace vt
