#pragma once

#include "base/geometry.h"
#include "commands/balloon.h"
#include "commands/movie_variables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// Everything the command dispatcher does to, or asks of, the main window, its player and the
// subsystems around them. Texts are the movie's, in UTF-16; the Win32 side converts where a narrow call
// (a plug-in, a program's command line) takes them. The dispatcher never holds on to what a call
// returns beyond the command.
class CommandTarget : public MovieVariables {
public:
    enum class ZOrder { TopMost, NoTopMost, Bottom };
    enum class MouseButton { Left, Right };

    // The player's FlashVersion (major version in the high 16 bits: 6.0 is 0x60000).
    virtual std::uint32_t FlashVersion() = 0;
    // Answers the message being handled with the given result, so a synchronous sender resumes.
    virtual void ReplyToSender(std::intptr_t result) = 0;
    // Offers an external command to the plug-ins, which may change its text; true when one handled it.
    virtual bool RunPluginHooks(std::u16string& text) = 0;
    // The DDE form of "exec": true when the text was in that form and has been dealt with.
    virtual bool TryDdeCommand(std::u16string_view args) = 0;
    // Starts a program from a command line.
    virtual void RunProgram(std::u16string_view commandLine) = 0;

    // Closes the main form through its normal close path.
    virtual void CloseMainForm() = 0;
    virtual void OpenSetupDialog() = 0;
    // Posts WM_COMMAND with this wParam and lParam 0 to the main window.
    virtual void PostWindowCommand(std::uint32_t id) = 0;
    virtual void RestoreApplication() = 0;
    // Caption of the window, the application title and the caption label.
    virtual void SetCaption(std::u16string_view caption) = 0;

    virtual bool IsFullScreen() = 0;
    virtual void SetFullScreen(bool on) = 0;
    // The stay-on-top setter of the window states, which applies the choice.
    virtual void SetStayOnTop(bool on) = 0;
    // The stay-on-top state itself, read and assigned without applying it.
    virtual bool StayOnTopState() = 0;
    virtual void AssignStayOnTopState(bool on) = 0;
    // Places the main window in the z-order without moving or sizing it.
    virtual void SetWindowZOrder(ZOrder order) = 0;

    virtual Rect WindowBounds() = 0;
    virtual void SetWindowBounds(const Rect& bounds) = 0;
    virtual void ShowMainWindow(bool visible) = 0;
    // Rebuilds the capture bitmap after the window's size or place changed.
    virtual void RebuildCaptureBitmap() = 0;
    // Starts moving the window towards target.
    virtual void StartMoveRequest(Point target) = 0;
    // The player's Scale property ("noScale", "showAll").
    virtual void SetPlayerScale(std::u16string_view scale) = 0;
    virtual void ShowBalloon(const BalloonRecord& balloon) = 0;

    // The screen (or the chosen monitor) and its work area.
    virtual Rect ScreenRect() = 0;
    virtual Rect WorkAreaRect() = 0;
    virtual Point CursorPos() = 0;
    virtual bool IsMouseButtonDown(MouseButton button) = 0;
    // Window rectangles of the visible top-level windows; nullopt when the enumeration fails.
    virtual std::optional<std::vector<Rect>> VisibleTopLevelWindows() = 0;
};

} // namespace vt
