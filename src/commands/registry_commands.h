#pragma once

#include "commands/registry_roots.h"

#include <string>
#include <string_view>

namespace vt {

// The name under which the dispatcher stores the reply of ReadRegCommand as an in-memory file.
inline constexpr std::string_view kReadRegReplyName = "ReadReg.txt";

// Writes the value the text names, creating missing keys. Text data is written as it is;
// whole-number data (decimal or "$" hexadecimal) is converted and nothing is written when it does
// not convert. Without lazyWrite the key is flushed before returning. Failures are swallowed.
void WriteRegCommand(RegistryRoots& registry, std::string_view text, bool lazyWrite);

// "RegFound=" + "nothing" | "key" | "value" + "&RegValue=" + the value as it is (not URL-encoded):
// "nothing" when the key cannot be opened, "key" when the value is missing, "value" with its text
// (empty when it cannot be read as the requested type) when it exists.
std::string ReadRegCommand(RegistryRoots& registry, std::string_view text);

} // namespace vt
