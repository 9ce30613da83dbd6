#pragma once

#include "commands/command_target.h"
#include "config/preferences.h"
#include "player/player_control.h"

#include <functional>
#include <windows.h>

namespace vt {

// What the movie's commands do to the main window, on Win32. The target is given the few things it
// acts on, never the main window object itself: the window handle, the player (absent while there is
// none), the user's preferences (the stay-on-top choice lives there) and the monitor rectangles.
//
// Texts come as the movie's UTF-16 and go to the system's wide calls as they are; the plug-ins, DDE
// and program launch take the ANSI code page, converted here.
//
// Operations that belong to other parts of the engine (full screen, the stay-on-top setter, the
// setup dialog, plug-ins, DDE and program launch, minimize and restore, the tray balloon, the
// renderer's capture bitmap and its move with the frame, the caption label) go through Hooks; a hook
// left empty makes its command do nothing, except the move request, which then moves the window at
// once.
class MainCommandTarget final : public CommandTarget {
public:
    struct Parts {
        HWND window = nullptr;
        PlayerControl* player = nullptr;
        UserPreferences* preferences = nullptr;
        // The screen (or chosen monitor) and its work area; the primary screen and the system's work
        // area when empty.
        std::function<Rect()> screenRect;
        std::function<Rect()> workAreaRect;
    };

    struct Hooks {
        std::function<bool()> isFullScreen;
        std::function<void(bool on)> setFullScreen;
        std::function<void(bool on)> setStayOnTop;
        std::function<void()> openSetupDialog;
        std::function<void()> restoreApplication;
        std::function<bool(std::string& text)> runPluginHooks;
        std::function<bool(std::string_view args)> tryDdeCommand;
        std::function<void(std::string_view commandLine)> runProgram;
        std::function<void(const BalloonRecord& balloon)> showBalloon;
        std::function<void()> rebuildCaptureBitmap;
        std::function<void(Point target)> startMoveRequest;
        // The window has been placed: a move asked for earlier and not yet carried out is dropped.
        std::function<void()> windowPlaced;
        // The caption label and anything else that shows the title besides the window's own caption.
        std::function<void(std::u16string_view caption)> captionChanged;
    };

    MainCommandTarget(Parts parts, Hooks hooks) : parts_(std::move(parts)), hooks_(std::move(hooks)) {}

    void SetPlayer(PlayerControl* player) { parts_.player = player; }

    std::optional<std::u16string> GetVariable(std::u16string_view name) override;
    void SetVariable(std::u16string_view name, std::u16string_view value) override;
    std::uint32_t FlashVersion() override;
    void ReplyToSender(std::intptr_t result) override;
    bool RunPluginHooks(std::u16string& text) override;
    bool TryDdeCommand(std::u16string_view args) override;
    void RunProgram(std::u16string_view commandLine) override;

    void CloseMainForm() override;
    void OpenSetupDialog() override;
    void PostWindowCommand(std::uint32_t id) override;
    void RestoreApplication() override;
    void SetCaption(std::u16string_view caption) override;

    bool IsFullScreen() override;
    void SetFullScreen(bool on) override;
    void SetStayOnTop(bool on) override;
    bool StayOnTopState() override;
    void AssignStayOnTopState(bool on) override;
    void SetWindowZOrder(ZOrder order) override;

    Rect WindowBounds() override;
    void SetWindowBounds(const Rect& bounds) override;
    void ShowMainWindow(bool visible) override;
    void RebuildCaptureBitmap() override;
    void StartMoveRequest(Point target) override;
    void SetPlayerScale(std::u16string_view scale) override;
    void ShowBalloon(const BalloonRecord& balloon) override;

    Rect ScreenRect() override;
    Rect WorkAreaRect() override;
    Point CursorPos() override;
    bool IsMouseButtonDown(MouseButton button) override;
    std::optional<std::vector<Rect>> VisibleTopLevelWindows() override;

private:
    Parts parts_;
    Hooks hooks_;
};

} // namespace vt
