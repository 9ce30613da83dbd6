#include "engine/crash_report.h"

#include <cinttypes>
#include <cstdio>

namespace vt {

std::size_t FormatCrashReport(char* out, std::size_t size, std::uint32_t code, std::string_view module,
                              std::uint64_t offset) {
    if (size == 0) return 0;
    if (module.empty()) module = "?";
    // Module file names are at most a path's length; a longer one is shortened rather than the line lost.
    const int moduleLength = static_cast<int>(module.size() > 260 ? 260 : module.size());
    const int written =
        std::snprintf(out, size, "exception 0x%08" PRIX32 " in %.*s at offset 0x%08" PRIX64 "\r\n", code,
                      moduleLength, module.data(), offset);
    if (written < 0) {
        out[0] = '\0';
        return 0;
    }
    const std::size_t length =
        static_cast<std::size_t>(written) < size ? static_cast<std::size_t>(written) : size - 1;
    // A cut line still ends its line.
    if (length == size - 1 && size >= 3 && static_cast<std::size_t>(written) >= size) {
        out[size - 3] = '\r';
        out[size - 2] = '\n';
    }
    return length;
}

} // namespace vt
