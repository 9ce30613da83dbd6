#include "commands/registry_commands.h"

#include "commands/command_text.h"
#include "commands/reg_value_path.h"

namespace vt {

void WriteRegCommand(RegistryRoots& registry, std::string_view text, bool lazyWrite) {
    RegSpec reg = ParseRegSpec(text);
    auto key = registry.OpenKey(reg.root, reg.keyPath, RegistryRoots::Access::WriteCreate);
    if (!key) return;
    if (reg.type == RegValueType::Text) {
        key->WriteText(reg.valueName, reg.data);
    } else if (auto number = ParseWholeNumber(reg.data)) {
        key->WriteInteger(reg.valueName, *number);
    }
    if (!lazyWrite) key->Flush();
}

std::string ReadRegCommand(RegistryRoots& registry, std::string_view text) {
    RegSpec reg = ParseRegSpec(text);
    std::string found = "nothing";
    std::string value;
    if (auto key = registry.OpenKey(reg.root, reg.keyPath, RegistryRoots::Access::Read)) {
        found = "key";
        if (key->ValueExists(reg.valueName)) {
            found = "value";
            if (reg.type == RegValueType::Text)
                value = key->ReadText(reg.valueName).value_or("");
            else if (auto number = key->ReadInteger(reg.valueName))
                value = std::to_string(*number);
        }
    }
    return "RegFound=" + found + "&RegValue=" + value;
}

} // namespace vt
