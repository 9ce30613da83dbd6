#include "player/intercept/module_scan.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace vt {
namespace {

// A stretch of memory at a made-up address, with pages that read as unreadable and stores that fail.
class FakeMemory : public ScanMemory {
public:
    FakeMemory(std::uintptr_t base, std::size_t size) : base_(base), bytes_(size, 0) {}

    void Put(std::uintptr_t address, std::uint32_t value) {
        std::memcpy(&bytes_[address - base_], &value, 4);
    }
    std::uint32_t Get(std::uintptr_t address) const {
        std::uint32_t value = 0;
        std::memcpy(&value, &bytes_[address - base_], 4);
        return value;
    }
    void MakeUnreadable(std::uintptr_t page) { unreadable_.insert(page); }
    void RefuseWrites(std::uintptr_t address) { refused_.insert(address); }

    bool Readable(std::uintptr_t address) override {
        ++queries;
        for (std::uintptr_t a : {address, address + 3}) {
            if (a < base_ || a >= base_ + bytes_.size()) return false;
            if (unreadable_.count(a & ~std::uintptr_t{4095})) return false;
        }
        return true;
    }
    std::uint32_t Read32(std::uintptr_t address) override {
        EXPECT_TRUE(Readable(address)) << std::hex << address;
        visited.push_back(address);
        return Get(address);
    }
    bool Write32(std::uintptr_t address, std::uint32_t value) override {
        if (refused_.count(address)) return false;
        Put(address, value);
        return true;
    }

    std::vector<std::uintptr_t> visited;
    std::size_t queries = 0;

private:
    std::uintptr_t base_;
    std::vector<std::uint8_t> bytes_;
    std::set<std::uintptr_t> unreadable_;
    std::set<std::uintptr_t> refused_;
};

constexpr std::uintptr_t kBase = 0x10000000;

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
    const ScanTarget targets[] = {{0xAAAA0001, 0x11111111}, {0xBBBB0002, 0x22222222}, {0, 0x33333333}};
    const ScanResult result = ScanAndReplace(memory, kBase, kBase + 0x3000, targets, ImportScanRule(15));
    EXPECT_EQ(result.count, 4u);
    EXPECT_EQ(result.perTarget, (std::vector<std::size_t>{2, 2, 0})); // a target of address 0 never matches
    EXPECT_EQ(memory.Get(kBase + 0x10), 0x11111111u);
    EXPECT_EQ(memory.Get(kBase + 0x21), 0x22222222u);
    EXPECT_EQ(memory.Get(kBase + 0x40), 0x11111111u);
    EXPECT_EQ(memory.Get(kBase + 0x2FFC), 0x22222222u);
}

TEST(ScanAndReplace, StopsAtTheLimit) {
    FakeMemory memory(kBase, 0x1000);
    for (int i = 0; i < 5; ++i) memory.Put(kBase + 0x100 * i, 0xAAAA0001);
    const ScanTarget targets[] = {{0xAAAA0001, 0x11111111}};
    EXPECT_EQ(ScanAndReplace(memory, kBase, kBase + 0x1000, targets, ImportScanRule(3)).count, 3u);
    EXPECT_EQ(memory.Get(kBase + 0x300), 0xAAAA0001u);
}

TEST(ScanAndReplace, LeavesUnreadablePagesWithoutReadingThem) {
    FakeMemory memory(kBase, 0x4000);
    memory.MakeUnreadable(kBase + 0x1000);
    memory.Put(kBase + 0x0FFC, 0xAAAA0001); // the last word before the hole
    memory.Put(kBase + 0x2000, 0xAAAA0001); // the first word after it
    const ScanTarget targets[] = {{0xAAAA0001, 0x11111111}};
    const ScanResult result = ScanAndReplace(memory, kBase, kBase + 0x4000, targets, ImportScanRule(15));
    EXPECT_EQ(result.count, 2u);
    for (std::uintptr_t address : memory.visited) {
        EXPECT_FALSE(address + 3 >= kBase + 0x1000 && address < kBase + 0x2000) << std::hex << address;
    }
    // The hole costs a query or two, not one per byte.
    EXPECT_LT(memory.queries, 2u * 0x3000 + 16);
}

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
    for (int i = 0; i < 12; ++i) memory.Put(kBase + 0x100 + 4 * i, 0xBBBB0002);
    const ScanTarget targets[] = {{0xAAAA0001, 0x11111111, true}, {0xBBBB0002, 0x22222222, false}};
    const ScanResult result = ScanAndReplace(memory, kBase, kBase + 0x2000, targets, kDrawingScanRule);
    // Ten matches end the scan; the ones left alone count too.
    EXPECT_EQ(result.count, 10u);
    EXPECT_EQ(result.perTarget, (std::vector<std::size_t>{0, 10}));
    EXPECT_EQ(memory.Get(kBase + 0x100), 0xBBBB0002u);

    FakeMemory second(kBase, 0x2000);
    second.MakeUnreadable(kBase + 0x1000);
    second.Put(kBase + 0x0F01, 0xAAAA0001);
    second.Put(kBase + 0x0FFC, 0xAAAA0001);
    EXPECT_EQ(ScanAndReplace(second, kBase, kBase + 0x2000, targets, kDrawingScanRule).perTarget[0], 1u);
    EXPECT_EQ(second.Get(kBase + 0x0F01), 0xAAAA0001u);
    EXPECT_EQ(second.Get(kBase + 0x0FFC), 0x11111111u);
}

} // namespace
} // namespace vt
