#include "player/intercept/module_scan_win.h"

#include <cstring>
#include <gtest/gtest.h>

namespace vt {
namespace {

// Pages of the test's own: one read-only, one without access, one only reserved.
class Pages {
public:
    Pages() {
        base_ = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 4 * kPage, MEM_RESERVE, PAGE_NOACCESS));
        VirtualAlloc(base_, 2 * kPage, MEM_COMMIT, PAGE_READWRITE);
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
    EXPECT_TRUE(memory.Readable(pages.At(0)));
    EXPECT_TRUE(memory.Readable(pages.At(Pages::kPage - 4)));
    EXPECT_FALSE(memory.Readable(pages.At(Pages::kPage - 3))); // runs into the page without access
    EXPECT_FALSE(memory.Readable(pages.At(Pages::kPage)));
    EXPECT_FALSE(memory.Readable(pages.At(2 * Pages::kPage))); // reserved only
    EXPECT_FALSE(memory.Readable(0));
    EXPECT_EQ(memory.Read32(pages.At(8)), 0x11111111u);
}

TEST(ProcessScanMemory, StoresIntoReadOnlyPagesAndPutsTheProtectionBack) {
    Pages pages;
    ProcessScanMemory memory;
    ASSERT_TRUE(memory.Write32(pages.At(16), 0xCAFEF00Du));
    EXPECT_EQ(memory.Read32(pages.At(16)), 0xCAFEF00Du);
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_EQ(VirtualQuery(reinterpret_cast<void*>(pages.At(16)), &info, sizeof info), sizeof info);
    EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READONLY));
    EXPECT_FALSE(memory.Write32(pages.At(2 * Pages::kPage), 1)); // nothing there to store into
    EXPECT_FALSE(MemoryWritable(reinterpret_cast<void*>(pages.At(0)), 4));
    EXPECT_TRUE(MemoryReadable(reinterpret_cast<void*>(pages.At(0)), Pages::kPage));
    EXPECT_FALSE(MemoryReadable(reinterpret_cast<void*>(pages.At(0)), Pages::kPage + 1));
}

TEST(ModuleImageEnd, IsTheEndOfTheLoadedImage) {
    HMODULE module = GetModuleHandleW(nullptr);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const std::uint8_t*>(module) +
                                                               dos->e_lfanew);
    EXPECT_EQ(ModuleImageEnd(module),
              reinterpret_cast<std::uintptr_t>(module) + nt->OptionalHeader.SizeOfImage);
    EXPECT_EQ(ModuleImageEnd(nullptr), 0u);
}

} // namespace
} // namespace vt
