#pragma once

#include "config/registry_store.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

class EngineSettings;

// The user's nine choices, kept in the registry under the names of the members.
struct UserPreferences {
    std::int32_t MouseInteraction = 0;
    std::int32_t KeyboardInteraction = 0;
    std::int32_t DisplayRight = 0;
    std::int32_t Mute = 0;
    std::int32_t AudioMute = 0;
    std::int32_t Desktop_Icon = 0;
    std::int32_t SystemTray_Icon = 0;
    std::int32_t AlwaysOnTop = 0;
    std::int32_t WindowsStartup = 0;
    friend bool operator==(const UserPreferences&, const UserPreferences&) = default;
};

inline constexpr std::size_t kPreferenceCount = 9;

// Registry value names in their fixed order, which is also the order of `PrefDefaults`.
inline constexpr std::array<std::string_view, kPreferenceCount> kPreferenceValueNames = {
    "MouseInteraction", "KeyboardInteraction", "DisplayRight", "Mute",          "AudioMute",
    "Desktop_Icon",     "SystemTray_Icon",     "AlwaysOnTop",  "WindowsStartup"};

// The preference at position index (0-based, in the order above).
std::int32_t& PreferenceAt(UserPreferences& preferences, std::size_t index);
std::int32_t PreferenceAt(const UserPreferences& preferences, std::size_t index);

// What the engine settings decide about the preferences: first-run defaults and forced values.
// A force field below 2 overrides the user's choice; 2 or more leaves it free.
struct PreferenceRules {
    std::array<std::uint8_t, kPreferenceCount> PrefDefaults{};
    bool WritePrefDefaults = false;
    std::string InstanceName;
    std::int32_t MouseInteractionForce = 2;
    std::int32_t KeyboardInteractionForce = 2;
    std::int32_t RightClickMenuForce = 2;
    std::int32_t SoundForce = 2; // inverted: gives Mute = 1 - value
    std::int32_t AudioForce = 2; // inverted: gives AudioMute = 1 - value
    std::int32_t DesktopIconForce = 2;
    std::int32_t TrayIconForce = 2;
    std::int32_t AlwaysOnTopForce = 2;
    std::int32_t AllowWindowsStartup = 1; // 0 forces WindowsStartup off
};

// The rules as the engine settings give them.
PreferenceRules PreferenceRulesFrom(const EngineSettings& settings);

// The key of an executable's preferences: "Software\Corvane\W2\" + its file name without folder.
std::string PreferencesKeyPath(std::string_view executablePath);

// Overrides the forced preferences in memory.
void ApplyPreferenceForcing(UserPreferences& preferences, const PreferenceRules& rules);

// Sets preferences from the defaults, the registry and the forcing rules. On the first run (with
// WritePrefDefaults and no value named InstanceName) writes the marker and the defaults instead of reading.
// A stored value of another type throws RegistryError; the values read before it stay, and the forcing
// rules are applied before the error leaves, so a forced choice holds even then.
void LoadSettingsFromRegistry(RegistryStore& store, std::string_view keyPath, const PreferenceRules& rules,
                              UserPreferences& preferences);

// The check boxes of the setup dialog, one per preference.
struct SetupCheckBoxes {
    bool MouseInteraction = false;
    bool KeyboardInteraction = false;
    bool DisplayRight = false;
    bool Mute = false;
    bool MidiMute = false;
    bool Desktop_Icon = false;
    bool SystemTray_Icon = false;
    bool AlwaysOnTop = false;
    bool Windows_Startup = false;
};

// Writes all nine values from the setup dialog (1 when checked). False when the key cannot be opened
// or created; a refused write throws RegistryError.
bool SaveSettingsToRegistry(RegistryStore& store, std::string_view keyPath, const SetupCheckBoxes& boxes);

// Writes "Mute", "AudioMute", "AlwaysOnTop" and "WindowsStartup" from memory, after a menu toggle.
bool SaveSettingsToRegistry2(RegistryStore& store, std::string_view keyPath,
                             const UserPreferences& preferences);

} // namespace vt
