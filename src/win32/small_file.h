#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vt::win32 {

// The whole content of a file named in the ANSI code page, read with others allowed to read and write
// it meanwhile; nothing when it cannot be opened or read, or when it is larger than limit (a list or
// a page of a few lines is expected, so a large file of that name is no such file).
std::optional<std::string> ReadSmallFile(const std::string& path, std::uint64_t limit);

} // namespace vt::win32
