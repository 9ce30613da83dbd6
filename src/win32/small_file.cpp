/*
 * Reads a file in one call into a string sized beforehand, refusing it before any memory is taken
 * when it exceeds the limit.
 */
#include "win32/small_file.h"

#include "win32/unique_handle.h"

namespace vt::win32 {

std::optional<std::string> ReadSmallFile(const std::string& path, std::uint64_t limit) {
    if (path.empty()) return std::nullopt;
    UniqueHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > limit)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read and gives an empty string, not nullopt.
    if (!bytes.empty() &&
        !::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return std::nullopt;
    // The file may have shrunk since it was measured; only the bytes read are kept.
    bytes.resize(read);
    return bytes;
}

} // namespace vt::win32
