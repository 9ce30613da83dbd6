/*
 * Takes four figures about another process from outside: GDI objects, USER objects, handles and
 * private memory. For the first three it asks the system's own counter first, and a zero or failed
 * answer sends it to a slower count: the process's memory, a walk over the windows or the
 * system-wide handle list. The figures are taken one after another while the process runs on, so
 * they do not show one single instant. Nothing is kept between calls.
 */
#include "bench/soak/process_counters.h"

#include <algorithm>
#include <cstring>
#include <psapi.h>
#include <vector>
#include <winternl.h>

namespace vt::soak {
namespace {

using QueryProcess = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
using QuerySystem = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

// ntdll is mapped into every Win32 process, so its module handle needs no loading and no release.
// A name it does not export gives null, which both callers test before the call.
template <class Function> Function NtFunction(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name)));
}

// Wine keeps a process's GDI objects in a table its process block points to (at the place the 32-bit
// block has for it), one 24-byte entry for each possible handle, a non-zero type marking one in use.
constexpr std::uintptr_t kGdiTableOffset = 0x94;
constexpr std::size_t kGdiEntrySize = 24;
constexpr std::size_t kGdiTypeOffset = 14;
constexpr std::size_t kGdiEntries = 0x10000;

// Reads three things in turn: the address of the process block, the table's address inside it,
// then the whole table. Empty means that a step failed or there is no table; zero means a table
// with no entry in use.
std::optional<std::uint32_t> GdiObjectsFromTable(HANDLE process) {
    const auto query = NtFunction<QueryProcess>("NtQueryInformationProcess");
    if (!query) return std::nullopt;
    PROCESS_BASIC_INFORMATION basic{};
    if (query(process, 0 /* ProcessBasicInformation */, &basic, sizeof basic, nullptr) != 0 ||
        !basic.PebBaseAddress)
        return std::nullopt;
    std::uint32_t table = 0;
    SIZE_T read = 0;
    if (!::ReadProcessMemory(process, reinterpret_cast<const char*>(basic.PebBaseAddress) + kGdiTableOffset,
                             &table, sizeof table, &read) ||
        read != sizeof table || table == 0)
        return std::nullopt;
    // 65536 entries of 24 bytes are 1,572,864 bytes, and the last type byte looked at is 65535 *
    // 24 + 14 = 1,572,854. A short read is refused, because the unread rest would stay zero and
    // pass for free entries.
    std::vector<std::uint8_t> entries(kGdiEntries * kGdiEntrySize);
    if (!::ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(table)),
                             entries.data(), entries.size(), &read) ||
        read != entries.size())
        return std::nullopt;
    std::uint32_t used = 0;
    for (std::size_t i = 0; i < kGdiEntries; ++i)
        if (entries[i * kGdiEntrySize + kGdiTypeOffset] != 0) ++used;
    return used;
}

struct WindowCount {
    DWORD processId;
    std::uint32_t count = 0;
};

// EnumChildWindows goes down through all levels by itself, so this callback does not recurse.
// Returning FALSE would end the walk early.
BOOL CALLBACK CountChild(HWND window, LPARAM data) {
    auto& windows = *reinterpret_cast<WindowCount*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == windows.processId) ++windows.count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM data) {
    auto& windows = *reinterpret_cast<WindowCount*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // The children are walked whoever owns the top-level window, since a child can belong to
    // another process than its parent.
    if (owner == windows.processId) ++windows.count;
    ::EnumChildWindows(window, &CountChild, data);
    return TRUE;
}

std::uint32_t WindowsOf(DWORD processId) {
    WindowCount windows{processId};
    ::EnumWindows(&CountTopLevel, reinterpret_cast<LPARAM>(&windows));
    // EnumWindows leaves out message-only windows, so they are walked here, each one found being
    // the place to search on from.
    for (HWND w = ::FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = ::FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        if (owner == processId) ++windows.count;
    }
    return windows.count;
}

// The system's list of every handle (SystemHandleInformation): a count, then 16-byte entries whose first
// 16 bits are the owning process id.
std::optional<std::uint32_t> HandlesFromSystemList(DWORD processId) {
    const auto query = NtFunction<QuerySystem>("NtQuerySystemInformation");
    if (!query) return std::nullopt;
    std::vector<std::uint8_t> buffer(1 << 20);
    constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004);
    // The list can grow between two calls, so a refused buffer is at least doubled, with 4096
    // bytes to spare over the size asked for. From 1 MiB, doubling alone reaches 32 MiB at the
    // sixth and last try.
    for (int attempt = 0; attempt < 6; ++attempt) {
        ULONG needed = 0;
        const LONG status = query(16, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == kLengthMismatch) {
            buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 4096));
            continue;
        }
        if (status != 0) return std::nullopt;
        std::uint32_t count = 0;
        std::memcpy(&count, buffer.data(), sizeof count);
        constexpr std::size_t kEntrySize = 16;
        std::uint32_t owned = 0;
        for (std::uint32_t i = 0; i < count && 4 + (i + 1) * kEntrySize <= buffer.size(); ++i) {
            std::uint16_t owner = 0;
            std::memcpy(&owner, buffer.data() + 4 + i * kEntrySize, sizeof owner);
            if (owner == static_cast<std::uint16_t>(processId)) ++owned;
        }
        return owned;
    }
    return std::nullopt;
}

} // namespace

ProcessCounters ReadProcessCounters(HANDLE process, DWORD processId) {
    ProcessCounters counters;
    if (const DWORD gdi = ::GetGuiResources(process, GR_GDIOBJECTS); gdi != 0) {
        counters.gdiObjects = gdi;
    } else {
        counters.gdiObjects = GdiObjectsFromTable(process);
    }
    if (const DWORD user = ::GetGuiResources(process, GR_USEROBJECTS); user != 0) {
        counters.userObjects = user;
    } else {
        counters.userObjects = WindowsOf(processId);
    }
    DWORD handles = 0;
    if (::GetProcessHandleCount(process, &handles) && handles != 0) {
        counters.handles = handles;
    } else {
        counters.handles = HandlesFromSystemList(processId);
    }
    // The size passed along tells the call that it has the extended structure, although the
    // pointer is cast to the plain one. If the call fails, privateBytes stays empty.
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
        counters.privateBytes = memory.PrivateUsage != 0 ? memory.PrivateUsage : memory.PagefileUsage;
    return counters;
}

} // namespace vt::soak
