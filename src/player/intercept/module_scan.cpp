#include "player/intercept/module_scan.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vt {

namespace {

constexpr std::uintptr_t kPage = 4096;

// Finds which target a word is. Nearly every word of an image is none, and one bit test on its low
// 16 bits turns those away; the few left are compared with the table in its order.
class TargetMatcher {
public:
    static constexpr std::size_t kNone = SIZE_MAX;

    explicit TargetMatcher(std::span<const ScanTarget> targets) : targets_(targets) {
        for (const ScanTarget& t : targets)
            if (t.original != 0) bits_[(t.original & 0xFFFF) >> 6] |= std::uint64_t{1} << (t.original & 63);
    }

    std::size_t Find(std::uint32_t word) const {
        if (((bits_[(word & 0xFFFF) >> 6] >> (word & 63)) & 1) == 0) return kNone;
        for (std::size_t i = 0; i < targets_.size(); ++i)
            if (targets_[i].original != 0 && targets_[i].original == word) return i;
        return kNone;
    }

private:
    std::span<const ScanTarget> targets_;
    std::array<std::uint64_t, 1024> bits_{};
};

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
    const TargetMatcher matcher(targets);
    const std::uintptr_t step = std::max<std::uintptr_t>(rule.step, 1);
    std::uintptr_t p = base;
    while (p < end && end - p >= 4) {
        const std::span<const std::uint8_t> run = memory.ReadableRun(p, end);
        if (run.size() < 4) {
            p = rule.skipToNextPage ? NextScanPage(p, end) : p + step;
            continue;
        }
        // Every word that lies wholly inside the run can be read; the first one that does not is
        // looked at again by the next round.
        const std::uintptr_t runStart = p;
        const std::uintptr_t last = p + (run.size() - 4);
        while (p <= last) {
            std::uint32_t word;
            std::memcpy(&word, run.data() + (p - runStart), sizeof word);
            const std::size_t index = matcher.Find(word);
            if (index == TargetMatcher::kNone) {
                p += step;
                continue;
            }
            const ScanTarget& match = targets[index];
            bool counted = !match.replace;
            if (match.replace && memory.Write32(p, match.replacement)) counted = true;
            if (!counted) {
                p += step;
                continue;
            }
            ++result.count;
            ++result.perTarget[index];
            if (rule.limit != 0 && result.count >= rule.limit) return result;
            // The word now holds the replacement; its bytes are no start of another address.
            p += std::max<std::uintptr_t>(step, 4);
        }
    }
    return result;
}

} // namespace vt
