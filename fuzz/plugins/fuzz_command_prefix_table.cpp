// Commands offered to the plug-ins of a list: the input is a plug-in list, a NUL, then command texts
// separated by line feeds. The plug-ins replace the text (with a mark appended), handle texts that end
// with "!" or fault, by their number. Checked: only plug-ins whose prefix the changing text begins with
// are called, each once and in list order; once unloaded, none is.
#include "base/relative_path.h"
#include "commands/command_text.h"
#include "commands/plugins/plugin_table.h"
#include "fuzz/plugins/quiet_plugin_system.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace vt;

class AnsweringSystem : public fuzz::QuietPluginSystem {
public:
    std::vector<std::string> prefixes; // of the libraries loaded, by module - 1
    std::vector<std::size_t> called;

    CommandResult Command(Module module, const std::string& text, bool handled) override {
        called.push_back(module);
        const std::string& prefix = prefixes.at(module - 1);
        if (prefix.empty() || AsciiLower(text).substr(0, prefix.size()) != prefix) std::abort();
        CommandResult result{Outcome::Done, handled || (!text.empty() && text.back() == '!'), {}};
        if (module % 3 != 0) result.replacement = text.substr(0, 64) + static_cast<char>('a' + module % 26);
        if (module % 5 == 0) result.outcome = Outcome::Faulted;
        return result;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::vector<PluginListEntry> entries = ReadPluginList(input.substr(0, cut));
    AnsweringSystem system;
    // The table loads only files below the runtime folder, in list order.
    for (const PluginListEntry& entry : entries)
        if (IsPathBelowFolder(entry.fileName)) system.prefixes.push_back(entry.prefix);
    fuzz::NoMessages messages;
    PluginTable table(system, messages);
    table.LoadPlugins(entries, "C:\\Rt\\");

    std::string_view commands = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    while (!commands.empty()) {
        const std::size_t end = commands.find('\n');
        std::string text(commands.substr(0, end));
        commands = end == std::string_view::npos ? std::string_view() : commands.substr(end + 1);
        system.called.clear();
        table.RunPluginHooks(text);
        for (std::size_t i = 1; i < system.called.size(); ++i)
            if (system.called[i] <= system.called[i - 1]) std::abort();
    }
    table.UnloadPlugins();
    std::string after = "x";
    if (table.RunPluginHooks(after) || after != "x") std::abort();
    return 0;
}
