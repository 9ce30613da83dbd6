#pragma once

#include <cstdint>
#include <optional>
#include <windows.h>

namespace vt::soak {

// What a process holds, read from outside it. Where the system does not count a kind (Wine counts
// neither GDI nor USER objects nor handles for GetGuiResources and GetProcessHandleCount), it is
// counted another way: GDI objects from the process's own GDI handle table, USER objects as the
// windows it owns, handles from the system's handle list. Empty when even that fails.
struct ProcessCounters {
    std::optional<std::uint32_t> gdiObjects;
    std::optional<std::uint32_t> userObjects;
    std::optional<std::uint32_t> handles;
    std::optional<std::uint64_t> privateBytes;
};

// The process handle needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ.
ProcessCounters ReadProcessCounters(HANDLE process, DWORD processId);

} // namespace vt::soak
