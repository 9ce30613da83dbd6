/*
 * Loads a library, makes one call into it and frees it, the call and the freeing both going
 * through GuardedCall.
 */
#include "commands/plugins/add_on_library_win.h"

#include "commands/plugins/guarded_call_win.h"
#include "commands/plugins/plugin_system.h"
#include "commands/plugins/plugin_system_win.h"

#include <array>

namespace vt {

void RunAddOnLibrary(const std::string& path, HWND window, const std::string& parameters) noexcept {
    bool faulted = false;
    const HMODULE module = LoadLibraryGuarded(path, faulted);
    if (!module) return;
    try {
        std::array<char, 256> scratch{};
        std::string text = parameters;
        text.append(2, '\0');
        GuardedCall(FindExport(module, kPluginBeforeShowExport),
                    {Argument(scratch.data()), Argument(window), Argument(text.data())});
    } catch (...) {
        // The parameters could not be copied: nothing ran.
    }
    // Guarded because the library's detach code runs in here; placed after the catch so that the
    // module is also freed when copying the parameters failed.
    GuardedCall(reinterpret_cast<const void*>(&::FreeLibrary), {Argument(module)});
}

} // namespace vt
