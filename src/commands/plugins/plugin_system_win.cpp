/*
 * Carries out each plug-in operation as one GuardedCall on a raw address: the system's
 * LoadLibraryW or FreeLibrary, or an export looked up by name at the moment of the call. What
 * GuardedCall returns becomes Done or Faulted. Modules travel as integers and are cast back to
 * HMODULE just before use. Apart from the host callback's address nothing is kept between calls,
 * so the caller is responsible for the order of load, init, use, uninit and free.
 */
#include "commands/plugins/plugin_system_win.h"

#include "commands/plugins/guarded_call_win.h"
#include "commands/plugins/host_callback.h"
#include "commands/plugins/host_callback_win.h"
#include "win32/text.h"

namespace vt {
namespace {

HMODULE AsModule(PluginSystem::Module module) {
    return reinterpret_cast<HMODULE>(module);
}

PluginSystem::Outcome OutcomeOf(bool returned) {
    return returned ? PluginSystem::Outcome::Done : PluginSystem::Outcome::Faulted;
}

} // namespace

// Null with faulted still false covers two cases: the path could not be converted, or LoadLibraryW
// ran and found nothing to load.
HMODULE LoadLibraryGuarded(const std::string& path, bool& faulted) noexcept {
    faulted = false;
    std::wstring wide;
    try {
        wide = win32::AnsiToWide(path);
    } catch (...) {
        // The function is noexcept, so an exception from the conversion would end the program if
        // it got out.
        return nullptr;
    }
    // GuardedCall delivers the result as 32 bits, the width of a module handle in a 32-bit
    // process.
    std::uint32_t module = 0;
    if (!GuardedCall(reinterpret_cast<const void*>(&::LoadLibraryW), {Argument(wide.c_str())}, module)) {
        faulted = true;
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(module));
}

const void* FindExport(HMODULE module, std::string_view name) noexcept {
    if (!module) return nullptr;
    try {
        // GetProcAddress needs a terminated string and a string_view need not be one; making the
        // copy may throw, hence the try.
        return reinterpret_cast<const void*>(::GetProcAddress(module, std::string(name).c_str()));
    } catch (...) {
        return nullptr;
    }
}

PluginSystem::LoadResult Win32PluginSystem::Load(const std::string& path) {
    bool faulted = false;
    const HMODULE module = LoadLibraryGuarded(path, faulted);
    return {reinterpret_cast<Module>(module), faulted ? Outcome::Faulted : Outcome::Done};
}

bool Win32PluginSystem::HasExport(Module module, std::string_view name) {
    return FindExport(AsModule(module), name) != nullptr;
}

PluginSystem::Outcome Win32PluginSystem::Init(Module module, const std::string& initText) {
    // The address goes into the call as found, so callers ask HasExport first.
    return OutcomeOf(GuardedCall(FindExport(AsModule(module), kPluginInitExport),
                                 {Argument(hostCallback_), Argument(initText.c_str())}));
}

PluginSystem::CommandResult Win32PluginSystem::Command(Module module, const std::string& text, bool handled) {
    // The plug-in gets a copy of its own, which it may even write to, and a one-byte flag it may set.
    std::string copy = text;
    // Volatile, because the plug-in writes it through a pointer: the value must be read from
    // memory again afterwards, even when the call was cut short by a fault.
    volatile std::uint8_t flag = handled ? 1 : 0;
    std::uint32_t returned = 0;
    CommandResult result;
    result.outcome = OutcomeOf(GuardedCall(FindExport(AsModule(module), kPluginCommandExport),
                                           {Argument(copy.c_str()), Argument(&flag)}, returned));
    // Any non-zero byte counts as handled, so a plug-in may write 1 or 255.
    result.handled = flag != 0;
    if (result.outcome == Outcome::Done && returned != 0) {
        // The plug-in owns the text it returned; it is copied at once and read only where readable.
        Win32PluginMemory memory;
        result.replacement = ReadPluginText(memory, returned);
    }
    return result;
}

PluginSystem::Outcome Win32PluginSystem::Event(Module module, std::string_view name) {
    return OutcomeOf(GuardedCall(FindExport(AsModule(module), name), {}));
}

PluginSystem::Outcome Win32PluginSystem::Uninit(Module module) {
    return OutcomeOf(GuardedCall(FindExport(AsModule(module), kPluginUninitExport), {0}));
}

PluginSystem::Outcome Win32PluginSystem::Free(Module module) {
    return OutcomeOf(
        GuardedCall(reinterpret_cast<const void*>(&::FreeLibrary), {Argument(AsModule(module))}));
}

} // namespace vt
