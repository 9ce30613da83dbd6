#include "commands/channel/message_channel.h"

namespace vt {

bool MessageChannel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Not built yet: the private messages, the server message and WM_COPYDATA; only the menus'
    // command numbers are routed.
    if (message == WM_COMMAND && lParam == 0 && RunCommand(static_cast<std::uint32_t>(LOWORD(wParam)))) {
        result = 0;
        return true;
    }
    return false;
}

bool MessageChannel::RunCommand(std::uint32_t command) {
    const std::function<void()>* action = nullptr;
    switch (command) {
    case kAlwaysOnTop:
        action = &actions_.toggleAlwaysOnTop;
        break;
    case kSound:
        action = &actions_.toggleSound;
        break;
    case kWindowsStartup:
        action = &actions_.toggleWindowsStartup;
        break;
    case kAudio:
        action = &actions_.toggleAudio;
        break;
    case kRestore:
        action = &actions_.restore;
        break;
    case kClose:
        action = &actions_.close;
        break;
    case kMinimize:
        action = &actions_.minimize;
        break;
    case kSetup:
        action = &actions_.setup;
        break;
    case kMaximize:
        action = &actions_.maximize;
        break;
    default:
        return false;
    }
    // Menu actions fail quietly; the window stays usable.
    try {
        if (*action) (*action)();
    } catch (...) {
    }
    return true;
}

} // namespace vt
