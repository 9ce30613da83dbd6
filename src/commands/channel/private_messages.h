#pragma once

#include <cstdint>

namespace vt {

// The main window's private messages (WM_USER + n). The player host's own (+1, +2, +124) are
// declared beside the code that posts them, and the caption's (+101), the plug-ins' (+125) and the
// engine keys' (+127) beside the code that answers them.
namespace private_message {
constexpr std::uint32_t kUser = 0x0400;
// wParam 0, while the window is not closing: close it (WM_CLOSE, sent).
constexpr std::uint32_t kClose = kUser + 12;
constexpr std::uint32_t kTrayIcon = kUser + 30;
// Answered with the main window's handle.
constexpr std::uint32_t kMainWindowHandle = kUser + 35;
// The shell's application-bar notifications.
constexpr std::uint32_t kAppBar = kUser + 100;
// Gives the keyboard focus back to the player.
constexpr std::uint32_t kFocusPlayer = kUser + 118;
// Answered 1: the engine is alive.
constexpr std::uint32_t kAlive = kUser + 119;
// Full screen on for wParam 1, off otherwise.
constexpr std::uint32_t kFullScreen = kUser + 120;
constexpr std::uint32_t kMediaLoop = kUser + 121;
// Empties the clipboard, except on the NT family.
constexpr std::uint32_t kEmptyClipboard = kUser + 122;
// Shows the window restored and brings it to the foreground.
constexpr std::uint32_t kRestoreForeground = kUser + 123;
constexpr std::uint32_t kNoAction = kUser + 126;
} // namespace private_message

} // namespace vt
