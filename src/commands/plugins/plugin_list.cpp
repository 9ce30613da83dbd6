/*
 * Turns the raw bytes of the plug-in list into table entries in one pass. Text gathers in one
 * buffer until a control character says whether it was a prefix or a whole entry.
 */
#include "commands/plugins/plugin_list.h"

#include "commands/command_text.h"
#include "config/engine_settings.h"

namespace vt {

std::vector<PluginListEntry> ReadPluginList(std::string_view list) {
    constexpr char kPrefixEnd = 11;
    constexpr char kEntryEnd = 10;
    std::vector<PluginListEntry> entries;
    std::string current;
    std::string prefix;
    for (const char c : list) {
        if (c == kPrefixEnd) {
            prefix = std::move(current);
            current.clear();
        } else if (c == kEntryEnd) {
            if (entries.size() == kPluginSlots) break;
            PluginListEntry entry;
            entry.prefix = std::move(prefix);
            // A moved-from string has no defined content; clearing it keeps this prefix from
            // carrying over to an entry without one.
            prefix.clear();
            // For "Foo.DLL x=1 y" the file name becomes "foo.dll", and the initialisation text
            // "x=1 y" keeps its case and later spaces.
            const std::size_t space = current.find(' ');
            if (space == std::string::npos) {
                entry.initText = std::move(current);
            } else {
                entry.fileName = AsciiLower(std::string_view(current).substr(0, space));
                entry.initText = current.substr(space + 1);
            }
            current.clear();
            entries.push_back(std::move(entry));
        } else {
            current += c;
        }
    }
    return entries;
}

std::vector<PluginListEntry> ParseCommandPrefixTable(const EngineSettings& settings) {
    const SettingsField* field = FindSettingsField("CommandPrefixTable");
    if (!field) return {};
    const auto bytes = settings.Bytes().subspan(field->offset, field->size);
    // Filler after the last line feed only gathers in the buffer and is dropped, so the field can
    // be passed at its full size.
    return ReadPluginList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace vt
