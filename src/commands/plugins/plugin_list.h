#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class EngineSettings;

// The plug-in table has this many slots; list entries beyond them are not read.
inline constexpr std::size_t kPluginSlots = 100;

struct PluginListEntry {
    std::string prefix;   // commands beginning with it (lower-cased) are offered to the plug-in
    std::string fileName; // lower-cased, relative to the runtime folder
    std::string initText; // handed to "WendrixInit"
};

// Reads the plug-in list character by character: a vertical tab (11) makes the text so far the prefix
// of the next entry; a line feed (10) ends an entry, whose text is split at its first space into file
// name and initialisation text (no space: an empty file name and the whole text); every other
// character, NUL included, belongs to the text. So each plug-in is written
//   [prefix VT] file-name SP initialisation-text LF
// At most kPluginSlots entries are read; text after the last line feed is no entry.
std::vector<PluginListEntry> ReadPluginList(std::string_view list);

// The list of the settings' `CommandPrefixTable`, read over the whole field.
std::vector<PluginListEntry> ParseCommandPrefixTable(const EngineSettings& settings);

} // namespace vt
