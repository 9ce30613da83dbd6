/*
 * Fills a table of plug-ins in list order and routes commands and events through it until they are
 * unloaded. An entry is kept even when its library gave no module; module 0 and an empty prefix
 * then make the later loops pass it by. count_ bounds what commands and events reach, and
 * unloading sets it to 0 before it calls into a module, so a command arriving in the middle of
 * unloading finds no plug-in.
 */
#include "commands/plugins/plugin_table.h"

#include "base/relative_path.h"
#include "commands/command_text.h"

#include <utility>

namespace vt {

PluginTable::~PluginTable() {
    // An exception leaving a destructor would end the program.
    try {
        UnloadPlugins();
    } catch (...) {
        // A message that cannot be shown while the table goes.
    }
}

void PluginTable::LoadPlugins(const std::vector<PluginListEntry>& list, std::string_view runtimeDir) {
    std::string folder(runtimeDir);
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    for (const PluginListEntry& entry : list) {
        // Entries beyond the table's capacity are dropped without a message.
        if (plugins_.size() == kPluginSlots) break;
        Plugin plugin{entry.prefix, entry.fileName, entry.initText};
        // A refused name leaves module at 0 and shows nothing, just like a library that does not
        // load.
        if (IsPathBelowFolder(entry.fileName)) {
            const PluginSystem::LoadResult loaded = system_.Load(folder + entry.fileName);
            if (loaded.outcome == PluginSystem::Outcome::Faulted)
                messages_.Show(std::string(kPluginLoadError) + entry.fileName);
            plugin.module = loaded.module;
        }
        if (plugin.module == 0) plugin.prefix.clear();
        plugins_.push_back(std::move(plugin));
        // Raised before the plug-in is initialised, so commands and events that arise during its
        // own "WendrixInit" can already reach it.
        count_ = plugins_.size();

        Plugin& added = plugins_.back();
        if (added.module == 0) continue;
        added.hasCommandFunction = system_.HasExport(added.module, kPluginCommandExport);
        if (system_.HasExport(added.module, kPluginInitExport) &&
            system_.Init(added.module, added.initText) == PluginSystem::Outcome::Faulted)
            messages_.Show(std::string(kPluginInitError) + added.fileName);
    }
}

bool PluginTable::RunPluginHooks(std::string& text) {
    // The flag is handed on from plug-in to plug-in: each starts with what the one before left,
    // and the last one called settles the result.
    bool handled = false;
    // By index and against the count each time: a plug-in's call may end in the table's unloading.
    for (std::size_t i = 0; i < count_ && i < plugins_.size(); ++i) {
        const Plugin& plugin = plugins_[i];
        if (!plugin.hasCommandFunction || plugin.prefix.empty() || plugin.module == 0) continue;
        // Just the text is lower-cased here, so the prefix must be stored in lower case: "abc:"
        // matches "ABC:run". A text shorter than the prefix compares unequal. The text tested is
        // the current one, which an earlier plug-in may have replaced.
        if (AsciiLower(std::string_view(text).substr(0, plugin.prefix.size())) != plugin.prefix) continue;
        PluginSystem::CommandResult result = system_.Command(plugin.module, text, handled);
        // The flag keeps what the plug-in wrote to it, even when it faulted afterwards.
        handled = result.handled;
        if (result.outcome == PluginSystem::Outcome::Done && result.replacement)
            text = std::move(*result.replacement);
    }
    return handled;
}

void PluginTable::CallPluginEvent(std::string_view exportName) {
    for (std::size_t i = 0; i < count_ && i < plugins_.size(); ++i) {
        const PluginSystem::Module module = plugins_[i].module;
        // A fault goes where the form's handlers' faults go: nowhere the user sees.
        if (module != 0 && system_.HasExport(module, exportName)) system_.Event(module, exportName);
    }
}

void PluginTable::UnloadPlugins() {
    count_ = 0;
    for (Plugin& plugin : plugins_) {
        // The module leaves the entry before any call is made, so a nested or second unloading,
        // such as the destructor's, finds 0 and does not free it twice.
        const PluginSystem::Module module = std::exchange(plugin.module, 0);
        if (module == 0) continue;
        plugin.prefix.clear();
        if (system_.HasExport(module, kPluginUninitExport) &&
            system_.Uninit(module) == PluginSystem::Outcome::Faulted)
            messages_.Show(std::string(kPluginUninitError) + plugin.fileName);
        // Freed even when "WendrixUninit" faulted.
        if (system_.Free(module) == PluginSystem::Outcome::Faulted)
            messages_.Show(std::string(kPluginUnloadError) + plugin.fileName);
    }
}

} // namespace vt
