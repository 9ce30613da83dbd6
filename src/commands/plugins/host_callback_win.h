#pragma once

#include "commands/plugins/host_callback.h"

namespace vt {

// The plug-ins' host callback: a stdcall function (code, p1, p2) answering for the engine that is
// bound while a HostCallbackBinding lives. Unbound, every code answers 0. One engine per process.
class HostCallbackBinding {
public:
    explicit HostCallbackBinding(PluginHostServices& host);
    ~HostCallbackBinding();
    HostCallbackBinding(const HostCallbackBinding&) = delete;
    HostCallbackBinding& operator=(const HostCallbackBinding&) = delete;

    // The address handed to "WendrixInit".
    static const void* Function();

private:
    PluginHostServices& host_;
};

// The plug-in's memory as the system maps it: ranges are checked with VirtualQuery, blocks come from
// GlobalAlloc (fixed).
class Win32PluginMemory : public PluginMemory {
public:
    bool Readable(std::uintptr_t address, std::size_t count) override;
    bool Writable(std::uintptr_t address, std::size_t count) override;
    std::uintptr_t AllocateGlobal(std::size_t size) override;
};

} // namespace vt
