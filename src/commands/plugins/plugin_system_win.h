#pragma once

#include "commands/plugins/plugin_system.h"

#include <windows.h>

namespace vt {

// Plug-in libraries on Win32: loaded with LoadLibraryW from ANSI paths, their exports found by name
// and every call into them (loading and freeing included, which run their entry points) made through
// GuardedCall, so a fault inside a plug-in comes back as Faulted.
class Win32PluginSystem : public PluginSystem {
public:
    // hostCallback is what "WendrixInit" receives.
    explicit Win32PluginSystem(const void* hostCallback) : hostCallback_(hostCallback) {}

    LoadResult Load(const std::string& path) override;
    bool HasExport(Module module, std::string_view name) override;
    Outcome Init(Module module, const std::string& initText) override;
    CommandResult Command(Module module, const std::string& text, bool handled) override;
    Outcome Event(Module module, std::string_view name) override;
    Outcome Uninit(Module module) override;
    Outcome Free(Module module) override;

private:
    const void* hostCallback_;
};

// Loads a library through GuardedCall; null when it did not load or its loading faulted (faulted then
// tells which).
HMODULE LoadLibraryGuarded(const std::string& path, bool& faulted) noexcept;
// The export's address, or null.
const void* FindExport(HMODULE module, std::string_view name) noexcept;

} // namespace vt
