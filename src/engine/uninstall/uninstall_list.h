#pragma once

// The uninstall list an installer leaves for the engine: one action per line, chosen by the line's
// first two characters ("D:", "F:", "I:", "R:", any case), its argument the rest of the line.

#include <string>
#include <string_view>
#include <vector>

namespace vt {

enum class UninstallRoot { None, CurrentUser, ClassesRoot, LocalMachine, Users, CurrentConfig, DynData };

// The root of a registry root name ("HKEY_CURRENT_USER", ...; any case); None for any other name.
UninstallRoot UninstallRootFromName(std::string_view name);

struct UninstallAction {
    enum class Kind { RemoveFolder, RemoveFile, ClearIniKey, DeleteRegistryValue, DeleteRegistryKey };
    Kind kind = Kind::RemoveFile;
    std::string path;    // the folder, the file or the ini file
    std::string section; // ini section
    std::string name;    // ini key, or registry value name
    UninstallRoot root = UninstallRoot::None;
    std::string keyPath; // registry key below root, levels separated by "\"
};

// The registry key paths of "R:" lines are cut to this many characters.
inline constexpr std::size_t kUninstallKeyPathLimit = 255;

// The actions of a list, in the order they are carried out: from the last line to the first. Lines
// that name no action (an unknown prefix, an ini line without both separators, a registry line
// without a known root or key) give none.
std::vector<UninstallAction> UninstallActions(std::string_view listText);

} // namespace vt
