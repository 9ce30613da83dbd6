// The plug-in list from any bytes: at most 100 entries, lower-case file names, no separator left in a
// field, and a table that loads them keeps within its slots and never tries a file outside the
// runtime folder.
#include "base/relative_path.h"
#include "commands/plugins/plugin_table.h"
#include "fuzz/plugins/quiet_plugin_system.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace vt;

class LoadingSystem : public fuzz::QuietPluginSystem {
public:
    LoadResult Load(const std::string& path) override {
        if (path.rfind("C:\\Rt\\", 0) != 0 || !IsPathBelowFolder(std::string_view(path).substr(6)))
            std::abort();
        return QuietPluginSystem::Load(path);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<PluginListEntry> entries = ReadPluginList(input);
    if (entries.size() > kPluginSlots) std::abort();
    for (const PluginListEntry& entry : entries) {
        for (const std::string* field : {&entry.prefix, &entry.fileName, &entry.initText})
            if (field->find_first_of("\v\n") != std::string::npos) std::abort();
        for (const char c : entry.fileName)
            if (c >= 'A' && c <= 'Z') std::abort();
        if (entry.fileName.find(' ') != std::string::npos) std::abort();
    }
    LoadingSystem system;
    fuzz::NoMessages messages;
    PluginTable table(system, messages);
    table.LoadPlugins(entries, "C:\\Rt");
    if (table.Plugins().size() != entries.size()) std::abort();
    table.CallPluginEvent("BeforeShow");
    table.UnloadPlugins();
    return 0;
}
