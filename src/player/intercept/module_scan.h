#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vt {

// The memory of a loaded module as the redirection scan sees it. Addresses are those of the running
// process; words are 32 bits wide, the size of an address in the engine.
class ScanMemory {
public:
    virtual ~ScanMemory() = default;
    // Bytes that can be read without a fault from address on, up to limit at most; empty when the byte
    // at address cannot be read. The run may end before the first unreadable byte, but not before it
    // holds the 4 bytes at address when all of them can be read. The bytes stay valid while the scan
    // runs and show the scan's own stores.
    virtual std::span<const std::uint8_t> ReadableRun(std::uintptr_t address, std::uintptr_t limit) = 0;
    // Stores value over the 4 bytes at address, making them writable for the store and restoring their
    // protection after; false when that cannot be done.
    virtual bool Write32(std::uintptr_t address, std::uint32_t value) = 0;
};

// A word of this value is a use of the system function; replace: the replacement's address to store,
// or none when a match only counts (the drawing scan leaves some functions alone).
struct ScanTarget {
    std::uint32_t original = 0;
    std::uint32_t replacement = 0;
    bool replace = true;
};

struct ScanResult {
    std::size_t count = 0;              // words replaced, plus matches that only count
    std::vector<std::size_t> perTarget; // the same, by target
};

// How one scan walks: the import scan moves one byte at a time and leaves an unreadable stretch for
// the next 4 KB boundary; the drawing scan moves one word at a time and skips unreadable words singly.
struct ScanRule {
    std::uintptr_t step = 1;
    bool skipToNextPage = true;
    std::size_t limit = 0; // the scan stops once count reaches it
};

constexpr ScanRule ImportScanRule(std::size_t limit) {
    return {1, true, limit};
}
inline constexpr ScanRule kDrawingScanRule{4, false, 10};

// Where the scan goes after an unreadable word at p: the next 4 KB boundary after the page that holds
// the word's last byte ((p + 3) rounded down to 4096, plus 4096), but never beyond end.
std::uintptr_t NextScanPage(std::uintptr_t p, std::uintptr_t end);

// The end of a scan window of windowSize bytes from base: cut back to 4 bytes before the engine's own
// image when the window would run into it from below, and never past imageEnd (the end of the module
// image being scanned; 0 when the module is not loaded, which leaves nothing to scan).
std::uintptr_t ScanWindowEnd(std::uintptr_t base, std::size_t windowSize, std::uintptr_t engineBase,
                             std::uintptr_t imageEnd);

// Compares every word of [base, end) that the rule visits with the targets in their order (first equal
// wins; targets with address 0 never match) and stores the replacement over each match. A store that
// fails is not counted and the scan goes on.
ScanResult ScanAndReplace(ScanMemory& memory, std::uintptr_t base, std::uintptr_t end,
                          std::span<const ScanTarget> targets, const ScanRule& rule);

} // namespace vt
