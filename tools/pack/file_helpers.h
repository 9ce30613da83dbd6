#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vt {

// The whole file; throws PackError("<path>: cannot read file").
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

// The file's last write time as a Windows file time (100 ns units since 1601), 0 when unknown.
std::uint64_t WindowsFileTime(const std::filesystem::path& path);

} // namespace vt
