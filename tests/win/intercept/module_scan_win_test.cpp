/*
 * Checks how process memory is probed and patched, using pages whose protection the test sets
 * itself. Pages lays out four neighbouring pages, and the tests ask for readable runs and stores
 * at chosen offsets, where the right answer follows from the layout. The last test compares the
 * computed end of a module with the size in its headers.
 */
#include "player/intercept/module_scan_win.h"

#include <cstring>
#include <gtest/gtest.h>

namespace vt {
namespace {

// Pages of the test's own: one read-only, one without access, one only reserved.
class Pages {
public:
    Pages() {
        // One reservation keeps the four pages next to each other; only the first two are then
        // committed.
        base_ = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 4 * kPage, MEM_RESERVE, PAGE_NOACCESS));
        VirtualAlloc(base_, 2 * kPage, MEM_COMMIT, PAGE_READWRITE);
        // Has to come before the protection changes, after which a write here would fault.
        std::memset(base_, 0x11, 2 * kPage);
        DWORD old = 0;
        VirtualProtect(base_, kPage, PAGE_READONLY, &old);
        VirtualProtect(base_ + kPage, kPage, PAGE_NOACCESS, &old);
    }
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;
    ~Pages() { VirtualFree(base_, 0, MEM_RELEASE); }
    std::uintptr_t At(std::size_t offset) const { return reinterpret_cast<std::uintptr_t>(base_ + offset); }
    static constexpr std::size_t kPage = 4096;

private:
    std::uint8_t* base_ = nullptr;
};

TEST(ProcessScanMemory, AsksTheSystemWhatCanBeRead) {
    Pages pages;
    ProcessScanMemory memory;
    // Takes in all four pages, so a run that stops earlier was stopped by the protection.
    const std::uintptr_t limit = pages.At(4 * Pages::kPage);
    // The read-only page is one run, ending where the page without access begins.
    const std::span<const std::uint8_t> run = memory.ReadableRun(pages.At(0), limit);
    EXPECT_EQ(run.data(), reinterpret_cast<const std::uint8_t*>(pages.At(0)));
    EXPECT_EQ(run.size(), Pages::kPage);
    // Starting three bytes before the closed page leaves 3.
    EXPECT_EQ(memory.ReadableRun(pages.At(Pages::kPage - 3), limit).size(), 3u);
    EXPECT_EQ(memory.ReadableRun(pages.At(8), pages.At(100)).size(), 92u); // never past the limit
    EXPECT_TRUE(memory.ReadableRun(pages.At(Pages::kPage), limit).empty());
    EXPECT_TRUE(memory.ReadableRun(pages.At(2 * Pages::kPage), limit).empty()); // reserved only
    EXPECT_TRUE(memory.ReadableRun(0, 4096).empty());
    std::uint32_t word = 0;
    std::memcpy(&word, run.data() + 8, 4);
    EXPECT_EQ(word, 0x11111111u);
}

TEST(ProcessScanMemory, ARunGoesOnAcrossNeighbouringReadableRegions) {
    Pages pages;
    DWORD old = 0;
    // The first page stays read-only, so the system reports two regions. The run must join them
    // and stop at the reserved pages: 2 * 4096 - 16 = 8176 bytes.
    ASSERT_TRUE(
        VirtualProtect(reinterpret_cast<void*>(pages.At(Pages::kPage)), Pages::kPage, PAGE_READWRITE, &old));
    ProcessScanMemory memory;
    EXPECT_EQ(memory.ReadableRun(pages.At(16), pages.At(4 * Pages::kPage)).size(), 2 * Pages::kPage - 16);
}

TEST(ProcessScanMemory, StoresIntoReadOnlyPagesAndPutsTheProtectionBack) {
    Pages pages;
    ProcessScanMemory memory;
    // Offset 16 lies in the read-only page, so a plain store would fault.
    ASSERT_TRUE(memory.Write32(pages.At(16), 0xCAFEF00Du));
    std::uint32_t word = 0;
    std::memcpy(&word, reinterpret_cast<const void*>(pages.At(16)), 4);
    EXPECT_EQ(word, 0xCAFEF00Du);
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_EQ(VirtualQuery(reinterpret_cast<void*>(pages.At(16)), &info, sizeof info), sizeof info);
    EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READONLY));
    EXPECT_FALSE(memory.Write32(pages.At(2 * Pages::kPage), 1)); // nothing there to store into
    // Still not writable, although Write32 has just stored into this page: the question is about
    // the protection as it stands.
    EXPECT_FALSE(MemoryWritable(reinterpret_cast<void*>(pages.At(0)), 4));
    EXPECT_TRUE(MemoryReadable(reinterpret_cast<void*>(pages.At(0)), Pages::kPage));
    // One byte more reaches into the page without access, and the whole range is refused.
    EXPECT_FALSE(MemoryReadable(reinterpret_cast<void*>(pages.At(0)), Pages::kPage + 1));
}

TEST(ModuleImageEnd, IsTheEndOfTheLoadedImage) {
    HMODULE module = GetModuleHandleW(nullptr);
    // A module handle is the address where its image begins, so the headers can be read from
    // there.
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const std::uint8_t*>(module) +
                                                               dos->e_lfanew);
    EXPECT_EQ(ModuleImageEnd(module),
              reinterpret_cast<std::uintptr_t>(module) + nt->OptionalHeader.SizeOfImage);
    EXPECT_EQ(ModuleImageEnd(nullptr), 0u);
}

} // namespace
} // namespace vt
