// The settings record a session carries and the preferences and placement another program may have
// written into the engine's registry key: every field is read, the start-up decisions taken from them,
// and the registry values of any type and size read back, without a fault.
// Input: the record's bytes (the first 50272, padded with zeros), then registry values, each a name
// byte (an index into the names the engine reads), a kind byte (even: a 32-bit integer from the next
// four bytes; odd: text of the length in the next byte) and its data.

#include "commands/command_state.h"
#include "config/engine_settings.h"
#include "config/placement.h"
#include "config/preference_store.h"
#include "config/registry_store_memory.h"
#include "engine/splash_text.h"
#include "engine/start_commands.h"
#include "engine/start_quality.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace {

constexpr const char* kValueNames[] = {
    "MouseInteraction", "KeyboardInteraction", "DisplayRight",    "Mute",
    "AudioMute",        "Desktop_Icon",        "SystemTray_Icon", "AlwaysOnTop",
    "WindowsStartup",   "FormMaximized",       "FormLeft",        "FormTop",
    "FormWidth",        "FormHeight",          "FormEdge",        "Float_FormLeft",
    "Float_FormTop",    "Float_FormRight",     "Float_FormBottom"};
constexpr const char* kKey = "Software\\Corvane\\W2\\fuzz.exe";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vt;
    const std::size_t recordBytes = std::min(size, EngineSettings::kSize);
    const EngineSettings settings =
        EngineSettings::FromBytes(std::span<const std::uint8_t>(data, recordBytes));

    // Every field by the table, texts within their widths.
    for (const SettingsField& field : EngineSettingsFields()) {
        if (field.offset + field.size > EngineSettings::kSize) std::abort();
    }
    if (settings.Title().size() > 1024 || SplashImageFileName(settings.SplashImage()).size() > 1024)
        std::abort();
    (void)BeforeShowCommand(settings.StartCommands());
    (void)StartQuality(settings.Quality(0), settings.Quality(1), size > 0 && (data[0] & 1) != 0);
    CommandState state;
    LoadCommandStateFromSettings(settings, state);

    MemoryRegistryStore registry;
    std::size_t at = recordBytes;
    while (at + 2 <= size) {
        const char* name = kValueNames[data[at] % std::size(kValueNames)];
        const bool text = (data[at + 1] & 1) != 0;
        at += 2;
        if (text) {
            const std::size_t length = at < size ? std::min<std::size_t>(data[at], size - at - 1) : 0;
            if (at < size) ++at;
            registry.SetText(kKey, name, std::string(reinterpret_cast<const char*>(data + at), length));
            at += length;
        } else {
            std::uint32_t value = 0;
            const std::size_t length = std::min<std::size_t>(4, size - at);
            std::memcpy(&value, data + at, length);
            registry.SetDword(kKey, name, value);
            at += length;
        }
    }
    PreferenceStore preferences(registry, kKey, PreferenceRulesFrom(settings));
    preferences.Load();
    preferences.SaveTogglesAndReload();
    try {
        (void)LoadPlacement(registry, kKey, {0, 0, 100, 100}, DockSwitchesFrom(settings));
    } catch (const RegistryError&) {
        // A value of another type: the caller keeps the window where it is.
    }
    return 0;
}
