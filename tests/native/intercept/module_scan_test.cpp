/*
 * Tests the scan that walks a module's memory for known 32-bit addresses and swaps them for
 * replacements. The first tests pin the page and window arithmetic; the next run the scan on small
 * hand-made layouts held by a fake memory, which can hide pages, cut readable runs short and
 * refuse stores. The last one scatters words at random over two identical memories, runs the real
 * scan on one and a simple reference scan on the other, and requires equal counts and equal bytes.
 */
#include "player/intercept/module_scan.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

namespace vt {
namespace {

// A stretch of memory at a made-up address, with pages that read as unreadable, region boundaries
// where a readable run ends early, and stores that fail.
class FakeMemory : public ScanMemory {
public:
    FakeMemory(std::uintptr_t base, std::size_t size) : base_(base), bytes_(size, 0) {}

    // Copies bytes because the address need not be aligned. The whole word must lie inside the
    // block, and neither unreadable pages nor refused addresses are checked here, so a test can
    // plant and inspect words anywhere.
    void Put(std::uintptr_t address, std::uint32_t value) {
        std::memcpy(&bytes_[address - base_], &value, 4);
    }
    std::uint32_t Get(std::uintptr_t address) const {
        std::uint32_t value = 0;
        std::memcpy(&value, &bytes_[address - base_], 4);
        return value;
    }
    // Takes the address of the page's first byte: lookups mask the address down to 4096, so an
    // address inside the page would never be found.
    void MakeUnreadable(std::uintptr_t page) { unreadable_.insert(page); }
    void SplitAt(std::uintptr_t address) { splits_.insert(address); }
    void RefuseWrites(std::uintptr_t address) { refused_.insert(address); }

    bool ByteReadable(std::uintptr_t a) const {
        return a >= base_ && a < base_ + bytes_.size() && unreadable_.count(a & ~std::uintptr_t{4095}) == 0;
    }

    // Returns the bytes from address up to the first unreadable byte, a split or the limit, and an
    // empty span if address itself cannot be read. The span points into the block itself, so later
    // stores show through it.
    std::span<const std::uint8_t> ReadableRun(std::uintptr_t address, std::uintptr_t limit) override {
        ++queries;
        std::uintptr_t end = address;
        while (end < limit && ByteReadable(end)) {
            ++end;
            // A split less than 4 bytes after the start is passed over, so a run is shorter than a
            // word only at the limit or before an unreadable byte. With a split at 0x102, a run
            // from 0xFE ends there, but a run from 0x100 goes on, and a word lying across the
            // split can still be read.
            if (end - address >= 4 && splits_.count(end)) break;
        }
        if (end == address) return {};
        runs.push_back({address, end});
        return {bytes_.data() + (address - base_), end - address};
    }
    bool Write32(std::uintptr_t address, std::uint32_t value) override {
        // A refused store leaves the old bytes in place, which lets tests tell a failed
        // replacement from a successful one.
        if (refused_.count(address)) return false;
        Put(address, value);
        return true;
    }

    struct Run {
        std::uintptr_t start, end;
    };
    std::vector<Run> runs;
    std::size_t queries = 0;

private:
    std::uintptr_t base_;
    std::vector<std::uint8_t> bytes_;
    std::set<std::uintptr_t> unreadable_;
    std::set<std::uintptr_t> splits_;
    std::set<std::uintptr_t> refused_;
};

// A multiple of 4096, so kBase + 0x1000 and the like are page starts, as MakeUnreadable needs.
constexpr std::uintptr_t kBase = 0x10000000;

// The page is that of p + 3. For 0x1FFC this is 0x1FFF and the next boundary is 0x2000; for 0x1FFD
// it is 0x2000, so the scan goes on at 0x3000.
TEST(NextScanPage, GoesToTheBoundaryAfterThePageOfTheWordsLastByte) {
    const struct {
        std::uintptr_t p, end, expected;
    } cases[] = {
        {0x1000, 0x10000, 0x2000}, // start of a page
        {0x1FFC, 0x10000, 0x2000}, // last word fits in the page
        {0x1FFD, 0x10000, 0x3000}, // the word reaches into the next page: skip that one too
        {0x1234, 0x1800, 0x1800},  // never past the end
        {0, 0x10000, 0x1000},
    };
    for (const auto& c : cases) EXPECT_EQ(NextScanPage(c.p, c.end), c.expected) << std::hex << c.p;
}

// The window is 1'300'000 bytes (0x13D620). From 0x00300000 it would end at 0x0043D620, past the
// engine at 0x00400000, so it is cut to one word before the engine. A module that starts at the
// engine's own base is not cut that way, and base 0 gives an empty window.
TEST(ScanWindowEnd, StopsBeforeTheEngineAndAtTheImageEnd) {
    const struct {
        std::uintptr_t base;
        std::size_t window;
        std::uintptr_t engine, imageEnd, expected;
    } cases[] = {
        {0x10000000, 1'300'000, 0x00400000, 0x20000000, 0x10000000 + 1'300'000}, // engine below: whole window
        {0x00300000, 1'300'000, 0x00400000, 0x20000000, 0x00400000 - 4},         // runs into the engine
        {0x10000000, 1'300'000, 0x00400000, 0x10080000, 0x10080000},             // small image
        {0x00400000, 1'300'000, 0x00400000, 0x20000000, 0x00400000 + 1'300'000}, // the engine itself
        {0, 1'300'000, 0x00400000, 0, 0},                                        // module not loaded
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanWindowEnd(c.base, c.window, c.engine, c.imageEnd), c.expected) << std::hex << c.base;
}

TEST(ScanAndReplace, ReplacesEachUseAtAnyByteOffsetInTableOrder) {
    FakeMemory memory(kBase, 0x3000);
    memory.Put(kBase + 0x10, 0xAAAA0001);
    memory.Put(kBase + 0x21, 0xBBBB0002); // not aligned
    memory.Put(kBase + 0x40, 0xAAAA0001);
    memory.Put(kBase + 0x2FFC, 0xBBBB0002); // the last word of the window
    // The fake memory is zero wherever nothing was put, so if the target with address 0 could
    // match, it would swallow nearly the whole window.
    const ScanTarget targets[] = {{0xAAAA0001, 0x11111111}, {0xBBBB0002, 0x22222222}, {0, 0x33333333}};
    const ScanResult result = ScanAndReplace(memory, kBase, kBase + 0x3000, targets, ImportScanRule(15));
    EXPECT_EQ(result.count, 4u);
    EXPECT_EQ(result.perTarget, (std::vector<std::size_t>{2, 2, 0})); // a target of address 0 never matches
    EXPECT_EQ(memory.Get(kBase + 0x10), 0x11111111u);
    EXPECT_EQ(memory.Get(kBase + 0x21), 0x22222222u);
    EXPECT_EQ(memory.Get(kBase + 0x40), 0x11111111u);
    EXPECT_EQ(memory.Get(kBase + 0x2FFC), 0x22222222u);
}

// Five uses lie 0x100 apart; with a limit of 3 the fourth, at 0x300, must keep its old value.
TEST(ScanAndReplace, StopsAtTheLimit) {
    FakeMemory memory(kBase, 0x1000);
    for (int i = 0; i < 5; ++i) memory.Put(kBase + 0x100 * i, 0xAAAA0001);
    const ScanTarget targets[] = {{0xAAAA0001, 0x11111111}};
    EXPECT_EQ(ScanAndReplace(memory, kBase, kBase + 0x1000, targets, ImportScanRule(3)).count, 3u);
    EXPECT_EQ(memory.Get(kBase + 0x300), 0xAAAA0001u);
}

TEST(ScanAndReplace, LeavesUnreadablePagesWithoutReadingThem) {
    FakeMemory memory(kBase, 0x4000);
    // The hole covers 0x1000 to 0x1FFF. The words on both sides touch it exactly, so a scan that
    // stops a word early or resumes a byte late loses one of them.
    memory.MakeUnreadable(kBase + 0x1000);
    memory.Put(kBase + 0x0FFC, 0xAAAA0001); // the last word before the hole
    memory.Put(kBase + 0x2000, 0xAAAA0001); // the first word after it
    const ScanTarget targets[] = {{0xAAAA0001, 0x11111111}};
    const ScanResult result = ScanAndReplace(memory, kBase, kBase + 0x4000, targets, ImportScanRule(15));
    EXPECT_EQ(result.count, 2u);
    for (const FakeMemory::Run& run : memory.runs) {
        // Ends are exclusive: a run touches the hole if it ends after the hole's start and begins
        // before the hole's end.
        EXPECT_FALSE(run.end > kBase + 0x1000 && run.start < kBase + 0x2000) << std::hex << run.start;
    }
    // The hole costs a query or two, not one per byte.
    EXPECT_LT(memory.queries, 16u);
}

// The refused word comes first, so the second replacement shows that a failed store does not end
// the scan.
TEST(ScanAndReplace, AFailedStoreIsNotCountedAndTheScanGoesOn) {
    FakeMemory memory(kBase, 0x1000);
    memory.Put(kBase + 0x10, 0xAAAA0001);
    memory.Put(kBase + 0x20, 0xAAAA0001);
    memory.RefuseWrites(kBase + 0x10);
    const ScanTarget targets[] = {{0xAAAA0001, 0x11111111}};
    EXPECT_EQ(ScanAndReplace(memory, kBase, kBase + 0x1000, targets, ImportScanRule(15)).count, 1u);
    EXPECT_EQ(memory.Get(kBase + 0x10), 0xAAAA0001u);
    EXPECT_EQ(memory.Get(kBase + 0x20), 0x11111111u);
}

TEST(ScanAndReplace, DrawingScanWalksWordsAndCountsMatchesItLeaves) {
    FakeMemory memory(kBase, 0x2000);
    memory.MakeUnreadable(kBase + 0x1000);
    memory.Put(kBase + 0x0FFC, 0xAAAA0001);
    memory.Put(kBase + 0x0F01, 0xAAAA0001); // unaligned: not a word of this walk
    // Twelve matches from 0x100 on: the tenth is at 0x124 and ends the scan, so the word at 0x0FFC
    // is not reached and the first target's count stays 0.
    for (int i = 0; i < 12; ++i) memory.Put(kBase + 0x100 + 4 * i, 0xBBBB0002);
    const ScanTarget targets[] = {{0xAAAA0001, 0x11111111, true}, {0xBBBB0002, 0x22222222, false}};
    const ScanResult result = ScanAndReplace(memory, kBase, kBase + 0x2000, targets, kDrawingScanRule);
    // Ten matches end the scan; the ones left alone count too.
    EXPECT_EQ(result.count, 10u);
    EXPECT_EQ(result.perTarget, (std::vector<std::size_t>{0, 10}));
    EXPECT_EQ(memory.Get(kBase + 0x100), 0xBBBB0002u);

    // Without the twelve matches the limit is not met and the walk gets to 0x0FFC, the last word
    // before the unreadable page. The word at 0x0F01 is passed over again.
    FakeMemory second(kBase, 0x2000);
    second.MakeUnreadable(kBase + 0x1000);
    second.Put(kBase + 0x0F01, 0xAAAA0001);
    second.Put(kBase + 0x0FFC, 0xAAAA0001);
    EXPECT_EQ(ScanAndReplace(second, kBase, kBase + 0x2000, targets, kDrawingScanRule).perTarget[0], 1u);
    EXPECT_EQ(second.Get(kBase + 0x0F01), 0xAAAA0001u);
    EXPECT_EQ(second.Get(kBase + 0x0FFC), 0x11111111u);
}

// The scan in its plainest form: at each position ask whether the word can be read, then compare it
// with every target in order. The scan under test must give the same counts and leave the same bytes.
ScanResult PlainScan(FakeMemory& memory, std::uintptr_t base, std::uintptr_t end,
                     std::span<const ScanTarget> targets, const ScanRule& rule) {
    ScanResult result;
    result.perTarget.assign(targets.size(), 0);
    std::uintptr_t p = base;
    // p < end is tested first because the difference is unsigned and would wrap once p has passed
    // end.
    while (p < end && end - p >= 4) {
        // The first and last byte are enough: readability changes at page boundaries, and 4 bytes
        // span at most two pages. Splits are left out on purpose, since they shorten runs but do
        // not make bytes unreadable.
        if (!memory.ByteReadable(p) || !memory.ByteReadable(p + 3)) {
            p = rule.skipToNextPage ? NextScanPage(p, end) : p + rule.step;
            continue;
        }
        const std::uint32_t word = memory.Get(p);
        // The first entry in table order wins, so a later entry with the same address keeps a
        // count of 0.
        const auto match = std::find_if(targets.begin(), targets.end(), [word](const ScanTarget& t) {
            return t.original != 0 && t.original == word;
        });
        if (match == targets.end()) {
            p += rule.step;
            continue;
        }
        // A target marked to be left alone counts without a store; one to be replaced counts if
        // the store succeeds.
        const bool counted = !match->replace || memory.Write32(p, match->replacement);
        if (!counted) {
            // After a refused store the walk moves one step, not a whole word, so a target that
            // overlaps the refused one is still found.
            p += rule.step;
            continue;
        }
        ++result.count;
        ++result.perTarget[static_cast<std::size_t>(match - targets.begin())];
        // A limit of 0 means no limit.
        if (rule.limit != 0 && result.count >= rule.limit) break;
        // Steps over the whole matched word even in a byte walk, so the bytes of a fresh
        // replacement are not compared again as part of another word.
        p += std::max<std::uintptr_t>(rule.step, 4);
    }
    return result;
}

// Memory laid out at random: target words at any offset (overlapping, across page and region
// boundaries), words that share a target's low half, unreadable pages, region splits, refused stores.
void Scatter(std::mt19937& random, std::span<const ScanTarget> targets,
             std::initializer_list<FakeMemory*> copies, std::size_t size) {
    // Gives 0 to n - 1. n must be at least 1, because n - 1 would wrap at 0.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::vector<std::pair<std::uintptr_t, std::uint32_t>> words;
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t original = targets[pick(targets.size())].original;
        std::uint32_t value = original;
        // Keeps the low half and draws a new high half, to catch a scan that compares part of the
        // word and takes it for a match.
        if (pick(4) == 0) value = (original & 0xFFFF) | (static_cast<std::uint32_t>(pick(0x10000)) << 16);
        if (pick(8) == 0) value = static_cast<std::uint32_t>(random());
        std::uintptr_t at = kBase + pick(size - 3);
        // Starts 1 to 4 bytes before a page end: at 4 the word just fits, at 1 to 3 it reaches
        // into the next page. At the last page those three would leave the block, and the check
        // below drops them.
        if (pick(3) == 0) at = kBase + (pick(size / 4096) + 1) * 4096 - 1 - pick(4); // across a page end
        if (at + 4 <= kBase + size) words.push_back({at, value});
    }
    std::vector<std::uintptr_t> unreadable, splits, refused;
    for (std::size_t page = 0; page < size / 4096; ++page)
        if (pick(4) == 0) unreadable.push_back(kBase + page * 4096);
    for (int i = 0; i < 6; ++i) splits.push_back(kBase + pick(size));
    // Taken from the planted words, so that refusals fall where the scan is likely to store.
    for (int i = 0; i < 10; ++i) refused.push_back(words[pick(words.size())].first);
    // All random draws are done by now, so the copies get the same layout. Words may overlap and
    // the later one overwrites, which is why they are put in the same order in each copy.
    for (FakeMemory* memory : copies) {
        for (const auto& [at, value] : words) memory->Put(at, value);
        for (std::uintptr_t page : unreadable) memory->MakeUnreadable(page);
        for (std::uintptr_t at : splits) memory->SplitAt(at);
        for (std::uintptr_t at : refused) memory->RefuseWrites(at);
    }
}

TEST(ScanAndReplace, FindsWhatThePlainScanFindsOnVariedMemory) {
    // Two targets share their low 16 bits, one appears twice (the first entry wins), one is empty.
    const ScanTarget targets[] = {
        {0x7B801234, 0x11111111, true}, {0x7B811234, 0x22222222, true}, {0x7BC0BEEF, 0x33333333, false},
        {0x7B801234, 0x44444444, true}, {0, 0x55555555, true},          {0x00400010, 0x66666666, true},
    };
    const struct {
        const char* name;
        ScanRule rule;
    } rules[] = {
        {"import scan", ImportScanRule(15)},          {"import scan, low limit", ImportScanRule(3)},
        {"import scan, no limit", ImportScanRule(0)}, {"drawing scan", kDrawingScanRule},
        {"word walk, no limit", {4, false, 0}},
    };
    // Eight pages. Scatter divides the size into pages of 4096 and the comparison below goes by
    // words, so it should stay a multiple of 4096.
    constexpr std::size_t kSize = 0x8000;
    for (const auto& c : rules) {
        // The seed fixes the layout, so the number in a failure message is enough to rebuild the
        // same memory with the same standard library.
        for (unsigned seed = 1; seed <= 25; ++seed) {
            std::mt19937 random(seed);
            // Both scans write to memory, so they need separate copies.
            FakeMemory fast(kBase, kSize), plain(kBase, kSize);
            Scatter(random, targets, {&fast, &plain}, kSize);
            // Shifts the start by 0 to 6 bytes and pulls the end in by 0 to 4, so windows also
            // begin and end off word and page boundaries.
            const std::uintptr_t base = kBase + seed % 7;
            const std::uintptr_t end = kBase + kSize - seed % 5;
            const ScanResult got = ScanAndReplace(fast, base, end, targets, c.rule);
            const ScanResult expected = PlainScan(plain, base, end, targets, c.rule);
            EXPECT_EQ(got.count, expected.count) << c.name << ", seed " << seed;
            EXPECT_EQ(got.perTarget, expected.perTarget) << c.name << ", seed " << seed;
            // Covers the whole block, including unreadable pages and the bytes outside the window,
            // so a stray store there is caught too.
            for (std::uintptr_t at = kBase; at < kBase + kSize; at += 4)
                ASSERT_EQ(fast.Get(at), plain.Get(at))
                    << c.name << ", seed " << seed << " at " << std::hex << at;
        }
    }
}

} // namespace
} // namespace vt
