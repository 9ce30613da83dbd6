#include "commands/registry_commands.h"

#include "commands/command_text.h"
#include "commands/reg_spec.h"

namespace vt {

void WriteRegCommand(RegistryRoots& registry, std::string_view text, bool lazyWrite) {
    RegSpec spec = ParseRegSpec(text);
    auto key = registry.OpenKey(spec.root, spec.keyPath, RegistryRoots::Access::WriteCreate);
    if (!key) return;
    if (spec.type == RegValueType::Text) {
        key->WriteText(spec.valueName, spec.data);
    } else if (auto number = ParseWholeNumber(spec.data)) {
        key->WriteInteger(spec.valueName, *number);
    }
    if (!lazyWrite) key->Flush();
}

std::string ReadRegCommand(RegistryRoots& registry, std::string_view text) {
    RegSpec spec = ParseRegSpec(text);
    std::string found = "nothing";
    std::string value;
    if (auto key = registry.OpenKey(spec.root, spec.keyPath, RegistryRoots::Access::Read)) {
        found = "key";
        if (key->ValueExists(spec.valueName)) {
            found = "value";
            if (spec.type == RegValueType::Text)
                value = key->ReadText(spec.valueName).value_or("");
            else if (auto number = key->ReadInteger(spec.valueName))
                value = std::to_string(*number);
        }
    }
    return "RegFound=" + found + "&RegValue=" + value;
}

} // namespace vt
