#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// The names a plug-in may export; every one is optional.
inline constexpr std::string_view kPluginInitExport = "WendrixInit";
inline constexpr std::string_view kPluginCommandExport = "FSCommandFunction";
inline constexpr std::string_view kPluginBeforeShowExport = "BeforeShow";
inline constexpr std::string_view kPluginAfterShowExport = "AfterShow";
inline constexpr std::string_view kPluginUninitExport = "WendrixUninit";

// What the plug-in table needs of the system: libraries and the calls into them. A fault raised inside
// a plug-in (or inside the system's loader on its behalf) comes back as a result, never as an
// exception of ours.
class PluginSystem {
public:
    using Module = std::uintptr_t; // 0: none

    enum class Outcome { Done, Faulted };

    struct LoadResult {
        Module module = 0; // 0 when no module resulted
        Outcome outcome = Outcome::Done;
    };

    struct CommandResult {
        Outcome outcome = Outcome::Done;
        bool handled = false;                   // the flag as the plug-in left it, also after a fault
        std::optional<std::string> replacement; // the text the plug-in returned, copied; none after a fault
    };

    virtual ~PluginSystem() = default;
    virtual LoadResult Load(const std::string& path) = 0;
    virtual bool HasExport(Module module, std::string_view name) = 0;
    // "WendrixInit" with the host callback and the initialisation text.
    virtual Outcome Init(Module module, const std::string& initText) = 0;
    // "FSCommandFunction" with the text and a handled flag that starts as handled.
    virtual CommandResult Command(Module module, const std::string& text, bool handled) = 0;
    // An export taking no arguments ("BeforeShow", "AfterShow").
    virtual Outcome Event(Module module, std::string_view name) = 0;
    // "WendrixUninit" with 0.
    virtual Outcome Uninit(Module module) = 0;
    virtual Outcome Free(Module module) = 0;
};

// Where the plug-in table's error messages go (a message box on Win32).
class PluginMessages {
public:
    virtual ~PluginMessages() = default;
    virtual void Show(const std::string& text) = 0;
};

} // namespace vt
