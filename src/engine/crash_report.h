#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vt {

// The exit code of an engine that an unhandled exception ended (after its runtime folder was removed).
inline constexpr unsigned kCrashExitCode = 254;

// The report file's name beside the runtime folder: the folder's name followed by this.
inline constexpr std::string_view kCrashReportSuffix = "-crash.txt";

// Writes the one-line report of a crash into out, ended by "\r\n" and a NUL:
//   "exception 0xC0000005 in vantrope.exe at offset 0x00012A40"
// module is the file name of the module the exception came from, empty when it came from no module
// (the offset is then the address itself). Returns the length without the NUL; the line is cut to fit.
// Allocates nothing, so it can run when the heap is no longer to be trusted.
std::size_t FormatCrashReport(char* out, std::size_t size, std::uint32_t code, std::string_view module,
                              std::uint64_t offset);

} // namespace vt
