#pragma once

#include "commands/command_state.h"
#include "commands/memory_file_table.h"
#include "commands/plugins/host_callback.h"
#include "commands/plugins/host_callback_win.h"
#include "commands/plugins/plugin_list.h"
#include "commands/plugins/plugin_system_win.h"
#include "commands/plugins/plugin_table.h"
#include "config/engine_settings.h"
#include "player/player_control.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <windows.h>

namespace vt {

// The plug-in libraries of the session and the add-ons the start commands name: the command prefix
// table, loading and unloading, the hooks external commands are offered to, and the show events.
// Handed the window, the settings, the runtime folder (a reference: the folder is made after this
// object), the player (absent until it is created), the in-memory files, the commands' state (the
// custom menu items an add-on clears) and the full-screen state, which the plug-ins reach through the
// host callback. Texts are ANSI, as the plug-ins' exports take them; nothing a plug-in throws or
// raises leaves here.
class PluginHost {
public:
    // Posted to the main window at its first paint once the start-up is done; its handler calls
    // AfterShow.
    static constexpr UINT kAfterShowMessage = WM_USER + 125;

    PluginHost(HWND window, const EngineSettings& settings, const std::string& runtimeDir,
               const PlayerSlot& player, MemoryFileTable& memoryFiles, CommandState& commands,
               std::function<bool()> isFullScreen);
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;
    ~PluginHost();

    // The command prefix table of the settings, before the plug-ins are loaded.
    void ReadPluginList();
    void LoadPlugins();
    // Once the start-up is done: the plug-ins' "BeforeShow".
    void AfterSetUp();
    // A paint of the main window: the first one after the start-up posts kAfterShowMessage.
    void WindowPainted();
    // The plug-ins' "AfterShow".
    void AfterShow();
    void UnloadPlugins();
    // Offers an external command to the plug-ins, which may change its text; true when one handled it.
    bool RunPluginHooks(std::string& text);
    // A start command (before the window shows, and with the splash and credits screens): the first
    // word names a program or library of the runtime folder run with the given window's handle.
    void RunAddOn(HWND window, std::string_view commandLine);

private:
    class Services;
    class Messages;
    class AddOns;

    HWND window_;
    const EngineSettings& settings_;
    const std::string& runtimeDir_;
    CommandState& commands_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Messages> messages_;
    HostCallbackBinding binding_;
    Win32PluginSystem system_;
    PluginTable table_;
    std::vector<PluginListEntry> list_;
    bool setUpDone_ = false;
    bool afterShowPosted_ = false;
};

} // namespace vt
