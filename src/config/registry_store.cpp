/*
 * Builds the type-mismatch text that memory and Win32 keys both throw.
 */
#include "config/registry_store.h"

namespace vt {

std::string InvalidDataTypeMessage(std::string_view valueName) {
    return "Invalid data type for '" + std::string(valueName) + "'";
}

} // namespace vt
