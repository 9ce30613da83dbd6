#pragma once

#include "session/session_files.h"

#include <chrono>
#include <filesystem>

namespace vt {

// Session files through std::filesystem, for the builder and native tests. "\" in session paths
// becomes the host's separator.
class PortableSessionFiles : public SessionFiles {
public:
    // ownFile stands for the running program's file; empty means the real one where the system tells it.
    explicit PortableSessionFiles(std::filesystem::path ownFile = {}) : ownFile_(std::move(ownFile)) {}

    Source OpenOwnFile() override;
    Source OpenFile(const std::string& path) override;
    std::unique_ptr<ExtractTarget> CreateTarget(const std::string& path) override;

private:
    std::filesystem::path ownFile_;
};

// The host path for a session path.
std::filesystem::path HostPathFromSession(const std::string& path);

// Windows FILETIME (100 ns ticks since 1601) and the file system's clock.
std::filesystem::file_time_type FileTimeToFileClock(std::uint64_t fileTime);
std::uint64_t FileClockToFileTime(std::filesystem::file_time_type time);

} // namespace vt
