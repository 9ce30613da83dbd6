#pragma once

#include "commands/plugins/plugin_list.h"
#include "commands/plugins/plugin_system.h"

#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The plug-ins of a run: loaded in list order while the main form is created, offered every external
// command that begins with their prefix, told of the window's first showing, and unloaded when the form
// goes. All calls happen on the UI thread.
class PluginTable {
public:
    struct Plugin {
        std::string prefix; // cleared when no module resulted, so it never matches
        std::string fileName;
        std::string initText;
        PluginSystem::Module module = 0;
        bool hasCommandFunction = false;
    };

    PluginTable(PluginSystem& system, PluginMessages& messages) : system_(system), messages_(messages) {}
    PluginTable(const PluginTable&) = delete;
    PluginTable& operator=(const PluginTable&) = delete;
    // Unloads what is still loaded.
    ~PluginTable();

    // Loads runtimeDir + file name of each entry in order and initialises it. A failure to load shows
    // "Error loading plug-in " + file name when the load faulted, and silently skips a library that
    // does not load; a faulting "WendrixInit" shows "Error initializing plug-in " + file name and the
    // plug-in stays. A file name that would leave the runtime folder does not load.
    void LoadPlugins(const std::vector<PluginListEntry>& list, std::string_view runtimeDir);

    // Offers text to every plug-in whose prefix its first characters, lower-cased, equal; a plug-in that
    // returns a text replaces it for the plug-ins after it and for the engine. Every matching plug-in is
    // called, even after one has handled the text; faults are swallowed. True when one handled it.
    bool RunPluginHooks(std::string& text);

    // Calls the named export ("BeforeShow", "AfterShow") of every loaded plug-in in list order; a fault
    // of one does not keep the others from their call.
    void CallPluginEvent(std::string_view exportName);

    // No command reaches a plug-in from here on; each loaded plug-in gets "WendrixUninit" and is freed,
    // a fault showing "Error uninitializing plug-in " or "Error unloading plug-in " + file name.
    void UnloadPlugins();

    const std::vector<Plugin>& Plugins() const { return plugins_; }
    std::size_t PluginCount() const { return count_; }

private:
    PluginSystem& system_;
    PluginMessages& messages_;
    std::vector<Plugin> plugins_;
    // Plug-ins that commands and events reach; 0 once unloading starts.
    std::size_t count_ = 0;
};

// The messages, each followed by the file name.
inline constexpr std::string_view kPluginLoadError = "Error loading plug-in ";
inline constexpr std::string_view kPluginInitError = "Error initializing plug-in ";
inline constexpr std::string_view kPluginUninitError = "Error uninitializing plug-in ";
inline constexpr std::string_view kPluginUnloadError = "Error unloading plug-in ";

} // namespace vt
