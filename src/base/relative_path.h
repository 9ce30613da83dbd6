#pragma once

#include <string_view>

namespace vt {

// A file name that stays in the folder it is written to: not empty, not made only of dots and spaces
// (".", ".."), and without a folder separator ("\" or "/") or a drive colon.
bool IsPlainFileName(std::string_view name);

// A relative path ("\" or "/" between its parts) that stays below the folder it is joined to: no drive
// colon, no leading separator and no part that goes up (".." and what the system reads as "..", such
// as ".. " or "..."). The empty path is the folder itself.
bool IsPathBelowFolder(std::string_view path);

} // namespace vt
