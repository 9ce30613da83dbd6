/*
 * Connects the plug-ins' stdcall function to the engine bound at the moment. The callback's
 * parameters carry no engine pointer, so the binding publishes its host in one process-wide
 * atomic; the callback loads it, builds a memory checker and hands the call on. The checker walks
 * an address range region by region and refuses it at the first region that does not fit.
 */
#include "commands/plugins/host_callback_win.h"

#include <atomic>
#include <windows.h>

namespace vt {
namespace {

std::atomic<PluginHostServices*> boundHost{nullptr};

extern "C" std::int32_t __stdcall PluginHostCallback(std::int32_t code, std::intptr_t p1, std::intptr_t p2) {
    PluginHostServices* host = boundHost.load();
    if (!host) return 0;
    Win32PluginMemory memory;
    return AnswerHostCallback(code, static_cast<std::uintptr_t>(p1), static_cast<std::uintptr_t>(p2), *host,
                              memory);
}

// Whether every page of the range is committed memory with one of the protections in mask.
bool RangeHas(std::uintptr_t address, std::size_t count, DWORD mask) {
    if (count == 0) return true;
    if (address == 0 || address + count < address) return false;
    const std::uintptr_t end = address + count;
    std::uintptr_t at = address;
    while (at < end) {
        MEMORY_BASIC_INFORMATION info{};
        if (::VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info) != sizeof info)
            return false;
        // A guard page is refused even though its base protection may match the mask, since
        // touching it raises an exception and removes the guard.
        if (info.State != MEM_COMMIT || (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0 ||
            (info.Protect & mask) == 0)
            return false;
        const std::uintptr_t regionEnd = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (regionEnd <= at) return false;
        at = regionEnd;
    }
    return true;
}

} // namespace

HostCallbackBinding::HostCallbackBinding(PluginHostServices& host) : host_(host) {
    boundHost.store(&host);
}

HostCallbackBinding::~HostCallbackBinding() {
    // Clears the slot only while it still holds this host, so a binding made later for another
    // host is left in place.
    PluginHostServices* expected = &host_;
    boundHost.compare_exchange_strong(expected, nullptr);
}

const void* HostCallbackBinding::Function() {
    return reinterpret_cast<const void*>(&PluginHostCallback);
}

bool Win32PluginMemory::Readable(std::uintptr_t address, std::size_t count) {
    return RangeHas(address, count,
                    PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                        PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY);
}

bool Win32PluginMemory::Writable(std::uintptr_t address, std::size_t count) {
    return RangeHas(address, count,
                    PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY);
}

// For fixed memory the returned handle is the pointer itself, so callers can write through it
// directly.
std::uintptr_t Win32PluginMemory::AllocateGlobal(std::size_t size) {
    return reinterpret_cast<std::uintptr_t>(::GlobalAlloc(GMEM_FIXED, size));
}

} // namespace vt
