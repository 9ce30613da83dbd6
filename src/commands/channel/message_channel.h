#pragma once

#include "base/geometry.h"
#include "commands/channel/internal_commands.h"
#include "commands/memory_file_table.h"

#include <cstdint>
#include <functional>
#include <windows.h>

namespace vt {

// The main window's message vocabulary: the registered query message, files delivered with
// WM_COPYDATA, the internal command numbers of its menus (WM_COMMAND with lParam 0), the private
// messages, the menu state and the two keyboard rules. Each message reaches its action through
// Actions; an action left empty makes its message do nothing. The private messages of the caption
// (+101), the plug-ins (+125) and the engine keys (+127) are answered by those parts themselves.
class MessageChannel {
public:
    struct Actions {
        std::function<void()> toggleAlwaysOnTop;
        std::function<void()> toggleSound;
        std::function<void()> toggleWindowsStartup;
        std::function<void()> toggleAudio;
        std::function<void()> restore;
        std::function<void()> minimize;
        std::function<void()> setup;
        std::function<void()> maximize;

        // The player's rectangle on the screen, for the query message.
        std::function<Rect()> playerAreaOnScreen;
        // The window has begun to close (`Closing`).
        std::function<bool()> closing;
        // Full screen on or off.
        std::function<void(bool on)> fullScreen;
        // The shell's notifications of the application bar, and the tray icon's.
        std::function<void(WPARAM code)> appBarNotification;
        std::function<void(WPARAM wParam, LPARAM lParam)> trayNotification;
        // One step of the media player's loop.
        std::function<void()> mediaLoopStep;
        // The context menu at a screen point.
        std::function<void(POINT screen)> popupMenu;
    };

    struct Options {
        // Tab stays with the engine (the settings' `MessageOption`).
        bool messageOption = false;
        // The system is of the NT family, whose clipboard the engine leaves alone.
        bool ntFamily = true;
    };

    MessageChannel(HWND window, MemoryFileTable& files, Options options, Actions actions)
        : window_(window), files_(files), options_(options), actions_(std::move(actions)) {}
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // A message of the main window before its own handling and before the player sees it: true, with
    // result set, when it was one of the vocabulary's.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // From WM_CONTEXTMENU until the context menu it shows has closed (the joystick idles meanwhile).
    bool MenuOpen() const { return menuOpen_; }

private:
    bool RunCommand(InternalCommand command);
    bool HandlePrivateMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool Closing() const { return actions_.closing && actions_.closing(); }

    HWND window_;
    MemoryFileTable& files_;
    Options options_;
    Actions actions_;
    bool menuOpen_ = false;
};

} // namespace vt
