/*
 * Gives the pack tools file contents and times, with opposite rules for failure: contents that
 * cannot be read raise PackError, while an unknown time is only reported as 0.
 */
#include "tools/pack/file_helpers.h"

#include "base/file_stream.h"
#include "tools/pack/pack_builder.h"

#include <chrono>
#include <system_error>

namespace vt {

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code form returns false instead of throwing, so a directory, a missing file and a
    // failed query all end in the same PackError.
    if (!std::filesystem::is_regular_file(path, error))
        throw PackError(path.string() + ": cannot read file (no such file)");
    try {
        FileStream file(path, FileStream::Mode::Read);
        std::vector<std::uint8_t> bytes;
        std::uint8_t buffer[65536];
        while (std::size_t n = file.Read(buffer, sizeof buffer))
            bytes.insert(bytes.end(), buffer, buffer + n);
        return bytes;
    } catch (const StreamError& e) {
        throw PackError(path.string() + ": cannot read file (" + e.what() + ")");
    }
}

std::uint64_t WindowsFileTime(const std::filesystem::path& path) {
    std::error_code error;
    auto written = std::filesystem::last_write_time(path, error);
    if (error) return 0;
    using namespace std::chrono;
    // The system clock counts from 1970, so its nanoseconds are cut to 100 ns units before the
    // epoch is moved. One second after 1970 gives 10000000 units, and 116444736010000000 in the
    // result.
    auto since1970 = duration_cast<nanoseconds>(file_clock::to_sys(written).time_since_epoch()).count() / 100;
    constexpr std::int64_t k1601To1970 = 116444736000000000; // in 100 ns units
    std::int64_t since1601 = since1970 + k1601To1970;
    return since1601 > 0 ? static_cast<std::uint64_t>(since1601) : 0;
}

} // namespace vt
