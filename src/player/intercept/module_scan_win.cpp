/*
 * Examines this process's address space region by region with VirtualQuery and overwrites single
 * 32-bit words in it. The walks share one shape: query the region at the current address, test it,
 * step to its end, and stop at the first region that fails. Nothing is remembered between calls,
 * so an answer describes the protections at the moment of the query.
 */
#include "player/intercept/module_scan_win.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                            PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
constexpr DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// Guard pages are refused even when their base protection allows the access, because touching one
// raises an exception and uses up the guard.
bool Accessible(const MEMORY_BASIC_INFORMATION& info, DWORD wanted) {
    return info.State == MEM_COMMIT && (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0 &&
           (info.Protect & wanted) != 0;
}

bool RangeAccessible(const void* address, std::size_t size, DWORD wanted) {
    auto p = reinterpret_cast<std::uintptr_t>(address);
    if (p == 0) return false;
    const std::uintptr_t end = p + size;
    // A range that wraps past the top of the address space would otherwise skip the loop and pass
    // as accessible.
    if (end < p) return false;
    while (p < end) {
        MEMORY_BASIC_INFORMATION info = {};
        if (VirtualQuery(reinterpret_cast<const void*>(p), &info, sizeof info) != sizeof info) return false;
        if (!Accessible(info, wanted)) return false;
        // RegionSize counts from BaseAddress, which is p rounded down to its page, so the sum is
        // the region's true end even when p lies in mid-page.
        const std::uintptr_t next = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (next <= p) return false;
        p = next;
    }
    return true;
}

} // namespace

bool MemoryWritable(const void* address, std::size_t size) {
    return size == 0 || RangeAccessible(address, size, kWritable);
}

bool MemoryReadable(const void* address, std::size_t size) {
    return size == 0 || RangeAccessible(address, size, kReadable);
}

std::span<const std::uint8_t> ProcessScanMemory::ReadableRun(std::uintptr_t address, std::uintptr_t limit) {
    std::uintptr_t runEnd = address;
    while (runEnd < limit) {
        MEMORY_BASIC_INFORMATION info = {};
        if (VirtualQuery(reinterpret_cast<const void*>(runEnd), &info, sizeof info) != sizeof info) break;
        if (!Accessible(info, kReadable)) break;
        const std::uintptr_t next = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (next <= runEnd) break;
        runEnd = next;
    }
    // The last region may reach past limit: with address 0x1000, limit 0x1800 and a region ending
    // at 0x3000, the run is 0x800 bytes.
    runEnd = std::min(runEnd, limit);
    if (runEnd <= address) return {};
    return {reinterpret_cast<const std::uint8_t*>(address), runEnd - address};
}

bool ProcessScanMemory::Write32(std::uintptr_t address, std::uint32_t value) {
    void* target = reinterpret_cast<void*>(address);
    DWORD previous = 0;
    if (!VirtualProtect(target, sizeof value, PAGE_EXECUTE_READWRITE, &previous)) return false;
    std::memcpy(target, &value, sizeof value);
    // VirtualProtect fails without a place for the old protection, so the restoring call needs
    // this variable too.
    DWORD ignored = 0;
    VirtualProtect(target, sizeof value, previous, &ignored);
    FlushInstructionCache(GetCurrentProcess(), target, sizeof value);
    return true;
}

std::uintptr_t ModuleImageEnd(HMODULE module) {
    if (!module) return 0;
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    std::uintptr_t p = base;
    for (;;) {
        MEMORY_BASIC_INFORMATION info = {};
        if (VirtualQuery(reinterpret_cast<const void*>(p), &info, sizeof info) != sizeof info) break;
        // Parts of an image with different protections are separate regions but share one
        // AllocationBase, the module's load address. The first region with another base marks the
        // end.
        if (reinterpret_cast<std::uintptr_t>(info.AllocationBase) != base || info.State == MEM_FREE) break;
        const std::uintptr_t next = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (next <= p) break;
        p = next;
    }
    return p;
}

} // namespace vt
