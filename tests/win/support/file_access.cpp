/*
 * Reads and writes whole files and polls a growing file for a line. WaitForLine calls ReadLines
 * each round, which calls ReadFileBytes, so every poll rereads the file from its start and no
 * position is kept between rounds.
 */
#include "tests/win/support/file_access.h"

#include "tests/win/support/error_text.h"
#include "tests/win/support/polling.h"
#include "win32/unique_handle.h"

#include <stdexcept>
#include <windows.h>

namespace vt::e2e {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    win32::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    std::string out;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    // An empty file gives an empty string, as distinct from the nullopt of one that could not be
    // opened.
    return out;
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return lines;
    std::size_t start = 0;
    while (start < bytes->size()) {
        std::size_t end = bytes->find('\n', start);
        // A last line without an end is returned too, so a poll may see a line its writer has not
        // finished. "a\r\nb" gives "a" and "b"; after a final '\n' start equals the size, so no
        // empty line is added.
        if (end == std::string::npos) end = bytes->size();
        std::string line = bytes->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    win32::UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot create " + path.string() + ": " + ErrorText(GetLastError()));
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
        throw std::runtime_error("cannot write " + path.string() + ": " + ErrorText(GetLastError()));
    }
}

std::optional<std::string> WaitForLine(const std::filesystem::path& path,
                                       const std::function<bool(const std::string&)>& match,
                                       std::chrono::milliseconds timeout) {
    std::optional<std::string> found;
    WaitUntil(
        [&] {
            for (std::string& line : ReadLines(path)) {
                if (match(line)) {
                    // The first match wins. Moving is fine, as the lines belong to this round's
                    // temporary vector.
                    found = std::move(line);
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

} // namespace vt::e2e
