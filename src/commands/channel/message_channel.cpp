/*
 * Routes the main window's messages: each is tested against the query message, then the key rule,
 * then a switch, and what remains goes to HandlePrivateMessage. A true return means result holds
 * the answer; false lets the message go on to its other handling. The work itself is done by the
 * callbacks in actions_, mostly through Run, which skips an empty one and stops its exceptions.
 * menuOpen_ is kept across messages, so that MenuOpen can be asked while a menu is showing.
 */
#include "commands/channel/message_channel.h"

#include "base/flag_scope.h"
#include "commands/channel/channel_win.h"
#include "commands/channel/key_message_rule.h"
#include "commands/channel/private_messages.h"
#include "commands/channel/query_message.h"

#include <windowsx.h>

namespace vt {
namespace {

// Menu actions and message actions fail quietly; the window stays usable.
template <class Action, class... Args> void Run(const Action& action, Args&&... args) {
    // The test spares an empty action the bad_function_call it would throw; an exception from the
    // action itself ends here too.
    try {
        if (action) action(std::forward<Args>(args)...);
    } catch (...) {
    }
}

} // namespace

bool MessageChannel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // An id of 0 must not match, because message 0 is WM_NULL.
    if (message == QueryMessageId() && message != 0) {
        result = AnswerQueryMessage(wParam, lParam,
                                    actions_.playerAreaOnScreen ? actions_.playerAreaOnScreen() : Rect{});
        return true;
    }
    if (DropsKeyMessage(message, wParam, options_.messageOption)) {
        result = 1;
        return true;
    }
    switch (message) {
    case WM_COPYDATA:
        if (const std::optional<LRESULT> answer = ReceiveCopyData(lParam, files_)) {
            result = *answer;
            return true;
        }
        return false;
    case WM_COMMAND: {
        const std::optional<InternalCommand> command = InternalCommandFor(wParam, lParam);
        if (!command || !RunCommand(*command)) return false;
        result = 0;
        return true;
    }
    case WM_CONTEXTMENU: {
        // The context menu shows and returns once it has closed; a key gives no point, the pointer's
        // place then stands for it.
        const FlagScope open(menuOpen_);
        if (actions_.popupMenu) {
            // These macros keep the sign, which points on a monitor left of the primary one need:
            // -10 would read as 65526 through LOWORD.
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (lParam == -1) ::GetCursorPos(&point);
            Run(actions_.popupMenu, point);
            result = 0;
        } else {
            result = ::DefWindowProcW(window_, message, wParam, lParam);
        }
        return true;
    }
    case WM_EXITMENULOOP:
        menuOpen_ = false;
        return false;
    case WM_ERASEBKGND:
        // The engine paints every pixel of the window itself.
        result = 1;
        return true;
    case WM_NCRBUTTONUP:
        if (!actions_.popupMenu) return false;
        Run(actions_.popupMenu, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        result = 0;
        return true;
    default:
        return HandlePrivateMessage(message, wParam, lParam, result);
    }
}

bool MessageChannel::HandlePrivateMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Set before the switch, so each case that assigns nothing answers 0.
    result = 0;
    switch (message) {
    case private_message::kClose:
        // Sent, so WM_CLOSE has been handled by the time this returns; any other wParam is
        // consumed without closing.
        if (wParam == 0 && !Closing()) ::SendMessageW(window_, WM_CLOSE, 0, 0);
        return true;
    case private_message::kTrayIcon:
        Run(actions_.trayNotification, wParam, lParam);
        return true;
    case private_message::kMainWindowHandle:
        result = reinterpret_cast<LRESULT>(window_);
        return true;
    case private_message::kAppBar:
        Run(actions_.appBarNotification, wParam);
        return true;
    case private_message::kFocusPlayer:
        // The windowless player has the focus while the window has it.
        if (::GetForegroundWindow() == window_ && ::GetFocus() != window_) ::SetFocus(window_);
        return true;
    case private_message::kAlive:
        result = 1;
        return true;
    case private_message::kFullScreen:
        Run(actions_.fullScreen, wParam == 1);
        return true;
    case private_message::kMediaLoop:
        Run(actions_.mediaLoopStep);
        return true;
    case private_message::kEmptyClipboard:
        // OpenClipboard fails while another window holds the clipboard; nothing is emptied then,
        // yet the message still counts as handled.
        if (!options_.ntFamily && ::OpenClipboard(window_)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        return true;
    case private_message::kRestoreForeground:
        ::ShowWindow(window_, SW_RESTORE);
        ::SetForegroundWindow(window_);
        return true;
    case private_message::kNoAction:
        return true;
    default:
        return false;
    }
}

bool MessageChannel::RunCommand(InternalCommand command) {
    switch (command) {
    case InternalCommand::AlwaysOnTop:
        Run(actions_.toggleAlwaysOnTop);
        return true;
    case InternalCommand::Sound:
        Run(actions_.toggleSound);
        return true;
    case InternalCommand::WindowsStartup:
        Run(actions_.toggleWindowsStartup);
        return true;
    case InternalCommand::Midi:
        Run(actions_.toggleAudio);
        return true;
    case InternalCommand::Restore:
        Run(actions_.restore);
        return true;
    case InternalCommand::Close:
        // Posted, unlike the sent WM_CLOSE of kClose, so this command returns before the window
        // begins to close.
        if (!Closing()) ::PostMessageW(window_, WM_CLOSE, 0, 0);
        return true;
    case InternalCommand::Minimize:
        Run(actions_.minimize);
        return true;
    case InternalCommand::Setup:
        Run(actions_.setup);
        return true;
    case InternalCommand::Maximize:
        Run(actions_.maximize);
        return true;
    }
    // Reached only by a value that is no enumerator, which InternalCommandFor does not produce.
    return false;
}

} // namespace vt
