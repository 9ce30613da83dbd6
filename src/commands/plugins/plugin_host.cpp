#include "commands/plugins/plugin_host.h"

namespace vt {

PluginHost::PluginHost(HWND window, const EngineSettings& settings, const std::string& runtimeDir)
    : window_(window), settings_(settings), runtimeDir_(runtimeDir) {}

void PluginHost::ReadPluginList() {
    // Not built yet: the command prefix table.
}

void PluginHost::LoadPlugins() {
    // Not built yet: loading the plug-ins.
}

void PluginHost::AfterSetUp() {
    // Not built yet: the plug-ins' step after the start-up.
}

void PluginHost::UnloadPlugins() {
    // Not built yet: unloading the plug-ins.
}

bool PluginHost::RunPluginHooks(std::string&) {
    // Not built yet: no plug-in takes external commands.
    return false;
}

void PluginHost::RunAddOn(HWND, std::string_view) {
    // Not built yet: the add-ons of the start commands.
}

} // namespace vt
