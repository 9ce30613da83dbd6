#pragma once

#include "player/intercept/module_scan.h"

#include <cstdint>
#include <windows.h>

namespace vt {

// The memory of this process for the redirection scan: readable runs from VirtualQuery (one query
// per region), stores made under a temporary execute-read-write protection that is put back after.
class ProcessScanMemory final : public ScanMemory {
public:
    std::span<const std::uint8_t> ReadableRun(std::uintptr_t address, std::uintptr_t limit) override;
    bool Write32(std::uintptr_t address, std::uint32_t value) override;
};

// The end of the image a module was loaded as (its load address plus the size of the regions of its
// allocation); 0 when module is null.
std::uintptr_t ModuleImageEnd(HMODULE module);

// Whether [address, address + size) is committed memory this process may write or read.
bool MemoryWritable(const void* address, std::size_t size);
bool MemoryReadable(const void* address, std::size_t size);

} // namespace vt
