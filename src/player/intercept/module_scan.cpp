#include "player/intercept/module_scan.h"

#include <algorithm>

namespace vt {

namespace {
constexpr std::uintptr_t kPage = 4096;
} // namespace

std::uintptr_t NextScanPage(std::uintptr_t p, std::uintptr_t end) {
    const std::uintptr_t last = p + 3;
    if (last < p) return end; // wrapped at the top of the address space
    const std::uintptr_t page = last & ~(kPage - 1);
    const std::uintptr_t next = page + kPage;
    if (next < page) return end;
    return std::min(next, end);
}

std::uintptr_t ScanWindowEnd(std::uintptr_t base, std::size_t windowSize, std::uintptr_t engineBase,
                             std::uintptr_t imageEnd) {
    std::uintptr_t end = base + windowSize;
    if (end < base) end = UINTPTR_MAX;
    if (base < engineBase && end > engineBase) end = engineBase >= 4 ? engineBase - 4 : 0;
    end = std::min(end, imageEnd);
    return std::max(end, base);
}

ScanResult ScanAndReplace(ScanMemory& memory, std::uintptr_t base, std::uintptr_t end,
                          std::span<const ScanTarget> targets, const ScanRule& rule) {
    ScanResult result;
    result.perTarget.assign(targets.size(), 0);
    const std::uintptr_t step = std::max<std::uintptr_t>(rule.step, 1);
    std::uintptr_t p = base;
    while (p < end && end - p >= 4) {
        if (!memory.Readable(p)) {
            p = rule.skipToNextPage ? NextScanPage(p, end) : p + step;
            continue;
        }
        const std::uint32_t word = memory.Read32(p);
        auto match = std::find_if(targets.begin(), targets.end(), [word](const ScanTarget& t) {
            return t.original != 0 && t.original == word;
        });
        if (match == targets.end()) {
            p += step;
            continue;
        }
        const auto index = static_cast<std::size_t>(match - targets.begin());
        bool counted = !match->replace;
        if (match->replace && memory.Write32(p, match->replacement)) counted = true;
        if (counted) {
            ++result.count;
            ++result.perTarget[index];
            if (rule.limit != 0 && result.count >= rule.limit) break;
            // The word now holds the replacement; its bytes are no start of another address.
            p += std::max<std::uintptr_t>(step, 4);
        } else {
            p += step;
        }
    }
    return result;
}

} // namespace vt
