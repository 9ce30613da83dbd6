#pragma once

#include <string>
#include <string_view>

namespace vt {

enum class RegRoot { CurrentUser, LocalMachine, ClassesRoot };
enum class RegValueType { Text, Integer };

// A registry value named by the movie: [type ":"] [root "\"] key path "\" value name ["=" data].
struct RegSpec {
    RegRoot root = RegRoot::CurrentUser;
    std::string keyPath;
    std::string valueName;
    std::string data;
    RegValueType type = RegValueType::Text;
    friend bool operator==(const RegSpec&, const RegSpec&) = default;
};

// Type words "STRING", "INT", "INTEGER" and roots "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
// "HKEY_CLASSES_ROOT" compare upper-cased; anything else stays part of the text. The rest is split at
// its last "\" into key path and value name (no "\": all of it is the key path and the value name is
// empty), and the value name at its first "=" into value name and data.
RegSpec ParseRegSpec(std::string_view text);

} // namespace vt
