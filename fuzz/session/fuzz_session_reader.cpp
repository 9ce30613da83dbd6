// Arbitrary bytes as the file that carries a session: the reader and the listing must end in
// their own errors, never fault, hang or touch bytes outside the input.

#include "session/exe_appender.h"
#include "session/session_listing.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Targets in memory; nothing reaches the disk.
class MemoryFiles : public vt::SessionFiles {
public:
    Source OpenOwnFile() override { throw vt::StreamError("no own file"); }
    Source OpenFile(const std::string&) override { throw vt::StreamError("no file"); }
    std::unique_ptr<vt::ExtractTarget> CreateTarget(const std::string&) override {
        return std::make_unique<Target>();
    }

private:
    class Target : public vt::ExtractTarget {
    public:
        std::size_t Read(void* buffer, std::size_t count) override { return bytes_.Read(buffer, count); }
        void Write(const void* buffer, std::size_t count) override { bytes_.Write(buffer, count); }
        std::int64_t Seek(std::int64_t offset, vt::SeekOrigin origin) override {
            return bytes_.Seek(offset, origin);
        }
        void Finish(std::uint64_t) override {}
        void Discard() noexcept override { bytes_.Clear(); }

    private:
        vt::MemoryStream bytes_;
    };
};

constexpr std::uint32_t kLargestExtracted = 1u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks how the handlers behave; the whole input is the file.
    const std::uint8_t mode = size > 0 ? data[0] : 0;
    {
        vt::ByteViewStream source(data, size);
        vt::TRVMExeAppender reader(std::make_shared<MemoryFiles>());
        reader.AdvancedSessionSearch = (mode & 1) == 0;
        vt::MemoryStream memory;
        unsigned calls = 0;
        reader.OnExtractFile = [&](vt::TRVMExeAppender& r, std::string&, std::string&, bool& ignore) {
            ++calls;
            // Large items are skipped so a small input cannot ask for gigabytes of output.
            if (r.CurrentFileSize() > kLargestExtracted || ((mode >> 1) + calls) % 3 == 0) {
                ignore = true;
            } else if (((mode >> 1) + calls) % 3 == 1) {
                memory.Clear();
                r.SetExtractToStream(&memory);
            }
        };
        reader.OnProgressFile = [&](vt::TRVMExeAppender& r, const std::string&, int, bool& abort) {
            abort = (mode & 0x80) != 0 && r.CurrentFileDone() > 65536;
        };
        try {
            reader.ExtractFrom(source, "fuzz.exe", "Quorlith");
        } catch (const vt::SessionError&) {
        } catch (const vt::StreamError&) {
        }
    }
    {
        vt::ByteViewStream source(data, size);
        try {
            vt::ListSessions(source, "fuzz.exe");
        } catch (const vt::SessionError&) {
        } catch (const vt::StreamError&) {
        }
    }
    return 0;
}
