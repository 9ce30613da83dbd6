/*
 * Finds and removes the engine's per-run folders, telling them by name alone. RemoveRuntimeFolders
 * works on the finished list, so nothing is deleted while the directory is being walked. A
 * tempRoot that does not exist gives an empty list.
 */
#include "tests/win/support/runtime_folders.h"

#include <algorithm>
#include <cwctype>
#include <system_error>

namespace vt::e2e {

bool IsRuntimeFolderName(std::wstring_view name) {
    constexpr std::wstring_view stem = L"wdx_rt";
    if (name.size() < stem.size()) return false;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        if (std::towlower(name[i]) != stem[i]) return false;
    }
    // True for an empty rest as well, so the bare stem counts; "Wdx_Rt12" passes, "Wdx_Rt1a" does
    // not.
    return std::all_of(name.begin() + stem.size(), name.end(),
                       [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

std::vector<std::filesystem::path> RuntimeFolders(const std::filesystem::path& tempRoot) {
    std::vector<std::filesystem::path> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tempRoot, error)) {
        if (entry.is_directory(error) && IsRuntimeFolderName(entry.path().filename().wstring())) {
            out.push_back(entry.path());
        }
    }
    // Sorted as text: "Wdx_Rt10" comes before "Wdx_Rt2".
    std::sort(out.begin(), out.end());
    return out;
}

void RemoveRuntimeFolders(const std::filesystem::path& tempRoot) {
    for (const auto& folder : RuntimeFolders(tempRoot)) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
}

} // namespace vt::e2e
