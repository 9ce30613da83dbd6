#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt::e2e {

// The file's bytes; empty when it cannot be opened. Opens with full sharing, so a file that another
// process is still writing (a trace) can be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// Its lines, without "\r\n" or "\n"; none for a missing file.
std::vector<std::string> ReadLines(const std::filesystem::path& path);
// Creates or replaces the file; throws std::runtime_error on failure.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Polls the file until one of its lines satisfies match; that line, or empty at timeout.
std::optional<std::string> WaitForLine(const std::filesystem::path& path,
                                       const std::function<bool(const std::string&)>& match,
                                       std::chrono::milliseconds timeout);

} // namespace vt::e2e
