#include "commands/registry_commands.h"

#include "commands/command_text.h"
#include "commands/reg_value_path.h"

namespace vt {

namespace {

// The reply is loaded by the movie as a variables text, which is split at "&" and URL-decoded: a
// stored value is escaped so that it arrives as it is and can never add variables of its own.
std::string EscapeVariableValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(value.size());
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || c == '&' || c == '+' || byte < 0x20) {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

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
    return "RegFound=" + found + "&RegValue=" + EscapeVariableValue(value);
}

} // namespace vt
