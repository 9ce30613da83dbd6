// The host callback a plug-in calls with codes and addresses of its choosing: whatever the addresses
// and the lengths of the blocks they point at, the host reads and writes only memory it has found
// readable or writable, and never throws.
//
// Input: a count of calls (first byte, 1 to 8), then per call a code selector and two 32-bit
// parameters, then the plug-in's memory. A parameter with its top bit clear is an offset into that
// memory, one with its top bit set is used as it is (an address that is nobody's); 0 stays 0.
#include "base/bytes.h"
#include "commands/plugins/host_callback.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace vt;

constexpr std::size_t kPage = 4096;
constexpr std::int32_t kCodes[] = {kHostApplicationWindow, kHostMainWindow,      kHostReserved,
                                   kHostFullScreen,        kHostPlayerInterface, kHostSetVariable,
                                   kHostGetVariable,       kHostStoreFile,       kHostReadFile,
                                   kHostStoreBinaryFile,   kHostRenameFile,      7};

// The plug-in's memory: whole pages, readable as a whole, writable when the input says so. Any access
// outside them is a fault the sanitizer reports, since nothing lies around them.
class FuzzMemory : public PluginMemory {
public:
    FuzzMemory(const std::uint8_t* data, std::size_t size, bool writable)
        : size_((size / kPage + 1) * kPage),
          pages_(static_cast<std::uint8_t*>(std::aligned_alloc(kPage, size_)), &std::free),
          writable_(writable) {
        std::memset(pages_.get(), 0, size_);
        if (size) std::memcpy(pages_.get(), data, size);
    }

    std::uintptr_t At(std::uint32_t parameter) const {
        if (parameter == 0) return 0;
        if (parameter & 0x80000000u) return parameter;
        return Base() + parameter % size_;
    }

    bool Readable(std::uintptr_t address, std::size_t count) override { return Inside(address, count); }
    bool Writable(std::uintptr_t address, std::size_t count) override {
        return writable_ && Inside(address, count);
    }
    std::uintptr_t AllocateGlobal(std::size_t size) override {
        if (size > (1u << 20)) return 0;
        blocks_.push_back(std::make_unique<char[]>(size));
        return reinterpret_cast<std::uintptr_t>(blocks_.back().get());
    }

private:
    std::uintptr_t Base() const { return reinterpret_cast<std::uintptr_t>(pages_.get()); }
    bool Inside(std::uintptr_t address, std::size_t count) const {
        return address >= Base() && count <= size_ && address - Base() <= size_ - count;
    }

    std::size_t size_;
    std::unique_ptr<std::uint8_t, decltype(&std::free)> pages_;
    bool writable_;
    std::vector<std::unique_ptr<char[]>> blocks_;
};

class FuzzVariables : public PluginVariables {
public:
    std::optional<std::string> GetVariable(std::string_view name) override {
        const auto found = values_.find(std::string(name));
        if (found == values_.end()) return name.empty() ? std::nullopt : std::optional<std::string>(name);
        return found->second;
    }
    void SetVariable(std::string_view name, std::string_view value) override {
        values_[std::string(name)] = value;
    }

private:
    std::map<std::string, std::string> values_;
};

class FuzzHost : public PluginHostServices {
public:
    explicit FuzzHost(bool uiThread) : uiThread_(uiThread) {}
    std::uintptr_t ApplicationWindow() override { return 0x10; }
    std::uintptr_t MainWindow() override { return 0x20; }
    bool IsFullScreen() override { return false; }
    std::uintptr_t PlayerInterface() override { return 0; }
    PluginVariables& Variables() override { return variables_; }
    MemoryFileTable& MemoryFiles() override { return files_; }
    bool OnUiThread() override { return uiThread_; }

private:
    bool uiThread_;
    FuzzVariables variables_;
    MemoryFileTable files_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t calls = 1 + (data[0] & 7);
    const std::size_t header = 1 + calls * 9;
    if (size < header) return 0;
    FuzzMemory memory(data + header, size - header, data[0] & 0x10);
    FuzzHost host(!(data[0] & 0x20));
    // Files the calls may find, read and rename.
    host.MemoryFiles().StoreMemoryFile("a", "content");
    host.MemoryFiles().StoreMemoryFile("", "");
    const std::span<const std::uint8_t> input(data, size);
    for (std::size_t call = 0; call < calls; ++call) {
        const std::size_t record = 1 + call * 9;
        const std::int32_t code = kCodes[data[record] % std::size(kCodes)];
        AnswerHostCallback(code, memory.At(LoadU32(input, record + 1)), memory.At(LoadU32(input, record + 5)),
                           host, memory);
    }
    return 0;
}
