/*
 * Answers a plug-in's calls into the engine: a code picks the service, and two address-sized
 * parameters carry what that code needs. AnswerHostCallback is the outer shell that turns
 * exceptions into 0, and Answer does the work. Incoming texts and blocks are copied into strings
 * by the two Read functions, which probe memory before touching it. Results go back as the return
 * value, through an address that passed a Writable check, or in a freshly allocated block.
 */
#include "commands/plugins/host_callback.h"

#include "base/bytes.h"

#include <cstring>
#include <limits>

namespace vt {
namespace {

constexpr std::uintptr_t kPageSize = 4096;

std::int32_t Handle32(std::uintptr_t handle) {
    // Handles are 32-bit numbers on the engine's platform.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(handle));
}

std::int32_t Answer(std::int32_t code, std::uintptr_t p1, std::uintptr_t p2, PluginHostServices& host,
                    PluginMemory& memory) {
    switch (code) {
    case kHostApplicationWindow:
        return Handle32(host.ApplicationWindow());
    case kHostMainWindow:
        return Handle32(host.MainWindow());
    case kHostReserved:
        return 0;
    case kHostFullScreen:
        return host.IsFullScreen() ? 1 : 0;
    case kHostPlayerInterface:
        return Handle32(host.PlayerInterface());
    case kHostSetVariable: {
        if (!host.OnUiThread()) return 0;
        const auto name = ReadPluginText(memory, p1);
        const auto value = ReadPluginText(memory, p2);
        if (name && value) host.Variables().SetVariable(*name, *value);
        return 0;
    }
    case kHostGetVariable: {
        if (!host.OnUiThread()) return 0;
        const auto name = ReadPluginText(memory, p2);
        // The target is checked before the variable is fetched and a block allocated, so a bad
        // address cannot leave a block that nobody owns.
        if (!name || !memory.Writable(p1, sizeof(std::uintptr_t))) return 0;
        const std::optional<std::string> value = host.Variables().GetVariable(*name);
        if (!value) return 0;
        // One byte more than the text for its terminating zero: "abc" takes 4. Once its address is
        // stored at p1, the block is the plug-in's to free.
        const std::uintptr_t block = memory.AllocateGlobal(value->size() + 1);
        if (block == 0) return 0;
        std::memcpy(reinterpret_cast<void*>(block), value->c_str(), value->size() + 1);
        std::memcpy(reinterpret_cast<void*>(p1), &block, sizeof block);
        return 0;
    }
    case kHostStoreFile: {
        const auto name = ReadPluginText(memory, p1);
        const auto content = ReadPluginText(memory, p2);
        if (name && content) host.MemoryFiles().StoreMemoryFile(*name, *content);
        return 0;
    }
    case kHostReadFile: {
        const auto name = ReadPluginText(memory, p1);
        if (!name) return -1;
        const std::optional<std::string> content = host.MemoryFiles().FindMemoryFile(*name);
        if (!content) return -1;
        // Address 0 asks for the size, so that a plug-in can make a large enough buffer before a
        // second call; sizes beyond the signed 32-bit range are capped at its maximum.
        if (p2 == 0) {
            constexpr std::size_t kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
            return static_cast<std::int32_t>(content->size() < kMax ? content->size() : kMax);
        }
        if (memory.Writable(p2, content->size()))
            std::memcpy(reinterpret_cast<void*>(p2), content->data(), content->size());
        return -1;
    }
    case kHostStoreBinaryFile: {
        const auto name = ReadPluginText(memory, p1);
        const auto content = ReadPluginCountedBlock(memory, p2);
        if (!name || !content) return 0;
        host.MemoryFiles().StoreMemoryFile(*name, *content);
        return 1;
    }
    case kHostRenameFile: {
        const auto oldName = ReadPluginText(memory, p1);
        if (!oldName) return kHostBadParameter;
        // Starts as an empty name, which is what address 0 passes on; only a block that was given
        // but cannot be read ends up as nullopt.
        std::optional<std::string> newName = std::string();
        if (p2 != 0) newName = ReadPluginCountedBlock(memory, p2);
        if (!newName) return kHostBadParameter;
        return static_cast<std::int32_t>(host.MemoryFiles().RenameMemoryFile(*oldName, *newName));
    }
    default:
        return 0;
    }
}

} // namespace

std::optional<std::string> ReadPluginText(PluginMemory& memory, std::uintptr_t address) {
    if (address == 0) return std::nullopt;
    std::string text;
    std::uintptr_t at = address;
    for (;;) {
        // Up to the end of the page, which is readable as a whole or not at all.
        const std::uintptr_t pageEnd = (at / kPageSize + 1) * kPageSize;
        // At address 4090 the page ends at 4096, so 6 bytes are probed at once. On the last page
        // of the address space pageEnd wraps to 0, and the scan goes on one byte at a time.
        const std::size_t count = pageEnd > at ? static_cast<std::size_t>(pageEnd - at) : 1;
        if (!memory.Readable(at, count)) return std::nullopt;
        const auto* first = reinterpret_cast<const char*>(at);
        if (const void* end = std::memchr(first, 0, count)) {
            text.append(first, static_cast<const char*>(end));
            return text;
        }
        text.append(first, count);
        at += count;
        if (at < address) return std::nullopt; // wrapped around the address space
    }
}

std::optional<std::string> ReadPluginCountedBlock(PluginMemory& memory, std::uintptr_t address) {
    if (address == 0 || !memory.Readable(address, 4)) return std::nullopt;
    const std::uint32_t length =
        LoadU32(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(address), 4), 0);
    const std::uintptr_t data = address + 4;
    // Keeps data + length from wrapping: with 32-bit addresses and data at 0xFFFFFFF0, a length
    // above 15 is refused.
    if (data < address || length > std::numeric_limits<std::uintptr_t>::max() - data) return std::nullopt;
    // A length of 0 gives an empty string without probing the byte after it, which may lie on an
    // unmapped page.
    if (length > 0 && !memory.Readable(data, length)) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(data), length);
}

std::int32_t AnswerHostCallback(std::int32_t code, std::uintptr_t p1, std::uintptr_t p2,
                                PluginHostServices& host, PluginMemory& memory) noexcept {
    try {
        return Answer(code, p1, p2, host, memory);
    } catch (...) {
        // Nothing of ours may reach the plug-in's stack.
        return 0;
    }
}

} // namespace vt
