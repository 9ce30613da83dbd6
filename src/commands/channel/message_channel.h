#pragma once

#include <cstdint>
#include <functional>
#include <windows.h>

namespace vt {

// The main window's message vocabulary: the internal command numbers of its menus (WM_COMMAND with
// lParam 0), the private messages, the registered server message and files delivered with
// WM_COPYDATA. Each command number reaches its action through Actions; an action left empty makes
// its command do nothing.
class MessageChannel {
public:
    // The internal command numbers of the menus.
    enum Command : std::uint32_t {
        kAlwaysOnTop = 135,
        kSound = 136,
        kWindowsStartup = 137,
        kAudio = 138,
        kRestore = 140,
        kClose = 141,
        kMinimize = 142,
        kSetup = 143,
        kMaximize = 144,
    };

    struct Actions {
        std::function<void()> toggleAlwaysOnTop;
        std::function<void()> toggleSound;
        std::function<void()> toggleWindowsStartup;
        std::function<void()> toggleAudio;
        std::function<void()> restore;
        std::function<void()> close;
        std::function<void()> minimize;
        std::function<void()> setup;
        std::function<void()> maximize;
    };

    MessageChannel(HWND window, Actions actions) : window_(window), actions_(std::move(actions)) {}
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // A message of the main window before its own handling: true, with result set, when it was one of
    // the vocabulary's.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    bool RunCommand(std::uint32_t command);

    HWND window_;
    Actions actions_;
};

} // namespace vt
