/*
 * Reads session sources and writes extracted items through FileStream and std::filesystem, mapping
 * session paths to host paths first. A target's file is open from construction until Finish or
 * Discard resets the pointer, and later stream calls are refused by Open. File times pass through
 * the Unix epoch on their way between FILETIME ticks and the file system's clock.
 */
#include "session/portable_session_files.h"

#include "base/file_stream.h"

#include <system_error>

namespace vt {

namespace {

// 100 ns ticks between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000;
using FileTimeTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

class PortableTarget : public ExtractTarget {
public:
    explicit PortableTarget(std::filesystem::path path)
        : path_(std::move(path)), file_(std::make_unique<FileStream>(path_, FileStream::Mode::Create)) {}
    ~PortableTarget() override = default;

    std::size_t Read(void* buffer, std::size_t count) override { return Open().Read(buffer, count); }
    void Write(const void* buffer, std::size_t count) override { Open().Write(buffer, count); }
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override { return Open().Seek(offset, origin); }

    void Finish(std::uint64_t fileTime) override {
        // Closing comes before the time is set, so that nothing written on closing can replace it.
        Open().Close();
        file_.reset();
        if (fileTime != 0) {
            std::error_code error;
            std::filesystem::last_write_time(path_, FileTimeToFileClock(fileTime), error);
            if (error) throw StreamError("Cannot set the file time of " + path_.string());
        }
    }

    void Discard() noexcept override {
        try {
            // A closing error is swallowed because the file is deleted next. The pointer is
            // already null if Finish failed while setting the time, and the deletion still runs.
            if (file_) file_->Close();
        } catch (...) {
        }
        file_.reset();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

private:
    FileStream& Open() {
        if (!file_) throw StreamError("Stream write error");
        return *file_;
    }

    std::filesystem::path path_;
    std::unique_ptr<FileStream> file_;
};

} // namespace

std::filesystem::path HostPathFromSession(const std::string& path) {
    std::string host = path;
    // With "/" as the separator, "data\a.txt" becomes "data/a.txt"; where the host uses "\" the
    // text stays as it is.
    if (std::filesystem::path::preferred_separator != '\\')
        for (char& c : host)
            if (c == '\\') c = static_cast<char>(std::filesystem::path::preferred_separator);
    return std::filesystem::path(host);
}

std::filesystem::file_time_type FileTimeToFileClock(std::uint64_t fileTime) {
    // A fileTime of 116444736010000000 leaves 10000000 ticks, one second after 1970 began. Earlier
    // times come out negative, hence the signed type.
    auto sinceUnixEpoch = FileTimeTicks(static_cast<std::int64_t>(fileTime) - kUnixEpochInFileTime);
    std::chrono::sys_time<FileTimeTicks> sys(sinceUnixEpoch);
    return std::chrono::file_clock::from_sys(
        std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(sys));
}

std::uint64_t FileClockToFileTime(std::filesystem::file_time_type time) {
    auto sys = std::chrono::file_clock::to_sys(time);
    // The cast drops whatever is finer than 100 ns, so a round trip from a finer clock may not be
    // exact.
    auto ticks = std::chrono::duration_cast<FileTimeTicks>(sys.time_since_epoch()).count();
    return static_cast<std::uint64_t>(ticks + kUnixEpochInFileTime);
}

SessionFiles::Source PortableSessionFiles::OpenOwnFile() {
    std::filesystem::path own = ownFile_;
    if (own.empty()) {
        std::error_code error;
        // Linux provides this link to the running program. Where it cannot be read, the call
        // throws unless the constructor was given a path.
        own = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) throw StreamError("Cannot find the program's own file");
    }
    return {std::make_unique<FileStream>(own, FileStream::Mode::Read), own.string()};
}

SessionFiles::Source PortableSessionFiles::OpenFile(const std::string& path) {
    return {std::make_unique<FileStream>(HostPathFromSession(path), FileStream::Mode::Read), path};
}

std::unique_ptr<ExtractTarget> PortableSessionFiles::CreateTarget(const std::string& path) {
    return std::make_unique<PortableTarget>(HostPathFromSession(path));
}

} // namespace vt
