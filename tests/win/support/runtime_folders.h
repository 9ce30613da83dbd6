#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace vt::e2e {

// "Wdx_Rt" or "Wdx_Rt" followed by a number: the per-run folders the engine makes in its
// temporary folder (names compare without regard to case, like the file system's).
bool IsRuntimeFolderName(std::wstring_view name);

// The runtime folders in tempRoot, sorted by name.
std::vector<std::filesystem::path> RuntimeFolders(const std::filesystem::path& tempRoot);

// Removes them with all they hold; what cannot be removed (still in use) is left.
void RemoveRuntimeFolders(const std::filesystem::path& tempRoot);

} // namespace vt::e2e
