#pragma once

#include "config/engine_settings.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace vt {

// The plug-in libraries of the session and the add-ons the start commands name: the command prefix
// table, loading and unloading, the hooks external commands are offered to, and the show events.
// Handed the window, the settings and the runtime folder (a reference: the folder is made after this
// object). Texts are ANSI, as the plug-ins' exports take them; nothing a plug-in throws leaves here.
class PluginHost {
public:
    PluginHost(HWND window, const EngineSettings& settings, const std::string& runtimeDir);
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // The command prefix table of the settings, before the plug-ins are loaded.
    void ReadPluginList();
    void LoadPlugins();
    // Once the start-up is done.
    void AfterSetUp();
    void UnloadPlugins();
    // Offers an external command to the plug-ins, which may change its text; true when one handled it.
    bool RunPluginHooks(std::string& text);
    // A start command (before the window shows, and with the splash and credits screens): the first
    // word names a program or plug-in run with the given window's handle.
    void RunAddOn(HWND window, std::string_view commandLine);

private:
    HWND window_;
    const EngineSettings& settings_;
    const std::string& runtimeDir_;
};

} // namespace vt
