// Uninstall lists from anywhere: parsing never fails, never reads out of bounds, and every action it
// gives is one the list's own rules allow.

#include "engine/uninstall/uninstall_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const vt::UninstallAction& action : vt::UninstallActions(input)) {
        using Kind = vt::UninstallAction::Kind;
        const bool registry =
            action.kind == Kind::DeleteRegistryKey || action.kind == Kind::DeleteRegistryValue;
        if (action.path.size() > size || action.name.size() > size || action.section.size() > size)
            std::abort();
        if (registry && (action.root == vt::UninstallRoot::None || action.keyPath.empty() ||
                         action.keyPath.size() > vt::kUninstallKeyPathLimit ||
                         action.keyPath.find('/') != std::string::npos))
            std::abort();
        if (action.kind == Kind::DeleteRegistryValue && action.name.empty()) std::abort();
        if (action.kind == Kind::ClearIniKey && (action.path.empty() || action.section.empty())) std::abort();
    }
    return 0;
}
