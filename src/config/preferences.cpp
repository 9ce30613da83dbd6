/*
 * Maintains the nine user preferences: finds their registry key, reads and writes them, and lets
 * the engine settings override them. A load runs in a fixed order, defaults first, then stored
 * values, then forcing, so each later step wins over the earlier ones. The nine are handled by
 * index through a table of member pointers, whose order ties together the defaults, the value
 * names and the struct members. Two save functions serve different callers: one writes all nine
 * from the setup dialog's boxes, the other writes the four that menu toggles change. Neither
 * applies the forcing rules, so a load has to follow, as the preference store arranges.
 */
#include "config/preferences.h"

#include <stdexcept>

namespace vt {
namespace {

// The order here must match that of kPreferenceValueNames and PrefDefaults, since one index is
// used for all three. Swapping two entries would load one preference from the other's registry
// value and default. If kPreferenceCount grew without a new entry, the last pointers would be
// null, and using one is undefined behaviour.
constexpr std::int32_t UserPreferences::*kMembers[kPreferenceCount] = {
    &UserPreferences::MouseInteraction, &UserPreferences::KeyboardInteraction,
    &UserPreferences::DisplayRight,     &UserPreferences::Mute,
    &UserPreferences::AudioMute,        &UserPreferences::Desktop_Icon,
    &UserPreferences::SystemTray_Icon,  &UserPreferences::AlwaysOnTop,
    &UserPreferences::WindowsStartup};

// A force of 0 or 1 replaces the user's choice, and 2 or more leaves it alone. The test has no
// lower bound, so a negative force is stored as it is.
void Force(std::int32_t& value, std::int32_t force) {
    if (force < 2) value = force;
}

// A record may hold any number here: 1 - force wraps around as 32-bit numbers do.
void ForceInverted(std::int32_t& value, std::int32_t force) {
    // The rule says whether sound is on while the preference says whether it is muted, hence the
    // inversion: force 1 gives 0 and force 0 gives 1. The subtraction is unsigned because 1 minus
    // the smallest 32-bit number would overflow as signed arithmetic. A force of -1 gives 2.
    if (force < 2) value = static_cast<std::int32_t>(1u - static_cast<std::uint32_t>(force));
}

void WriteFlag(RegistryKey& key, std::string_view name, bool on) {
    key.WriteDword(name, on ? 1u : 0u);
}

} // namespace

// Returns a reference into the caller's struct, which is how the load loops assign defaults and
// stored values. Index 9 and above throws std::out_of_range before the table is touched.
std::int32_t& PreferenceAt(UserPreferences& preferences, std::size_t index) {
    if (index >= kPreferenceCount) throw std::out_of_range("preference index");
    return preferences.*kMembers[index];
}

std::int32_t PreferenceAt(const UserPreferences& preferences, std::size_t index) {
    if (index >= kPreferenceCount) throw std::out_of_range("preference index");
    return preferences.*kMembers[index];
}

// The key depends on the file name alone, extension included, so copies with the same name in
// different folders share their preferences, and renaming the executable starts a fresh set.
std::string PreferencesKeyPath(std::string_view executablePath) {
    // The colon is among the separators so that a drive-relative path such as C:demo.exe also
    // yields demo.exe. Without any separator the whole string is the name; a path ending in a
    // separator yields an empty name.
    auto cut = executablePath.find_last_of("\\/:");
    std::string_view fileName =
        cut == std::string_view::npos ? executablePath : executablePath.substr(cut + 1);
    return "Software\\Corvane\\W2\\" + std::string(fileName);
}

// Running this twice gives the same result as running it once, because each forced value depends
// on the rule and not on the old preference. PreferenceStore::Load relies on that when it forces
// again after a failed read.
void ApplyPreferenceForcing(UserPreferences& preferences, const PreferenceRules& rules) {
    Force(preferences.MouseInteraction, rules.MouseInteractionForce);
    Force(preferences.KeyboardInteraction, rules.KeyboardInteractionForce);
    Force(preferences.DisplayRight, rules.RightClickMenuForce);
    // The two mute preferences use the inverted form: SoundForce 1 sets Mute to 0, and SoundForce
    // 0 sets it to 1.
    ForceInverted(preferences.Mute, rules.SoundForce);
    ForceInverted(preferences.AudioMute, rules.AudioForce);
    Force(preferences.Desktop_Icon, rules.DesktopIconForce);
    Force(preferences.SystemTray_Icon, rules.TrayIconForce);
    Force(preferences.AlwaysOnTop, rules.AlwaysOnTopForce);
    // This rule can only switch the preference off. Any value other than 0 leaves the user's
    // choice standing, so 1 does not turn startup on.
    if (rules.AllowWindowsStartup == 0) preferences.WindowsStartup = 0;
}

void LoadSettingsFromRegistry(RegistryStore& store, std::string_view keyPath, const PreferenceRules& rules,
                              UserPreferences& preferences) {
    // The defaults go in first, so that a value missing from the registry, or one never reached
    // because a read threw, still has a definite content.
    for (std::size_t i = 0; i < kPreferenceCount; ++i) PreferenceAt(preferences, i) = rules.PrefDefaults[i];

    // Without a key the defaults stand; reading on from some other key would be wrong.
    auto key = store.Open(keyPath, RegistryStore::OpenMode::CreateIfMissing);
    // A null key skips both branches and goes on to the forcing below; the caller gets defaults
    // with forced values and no error.
    try {
        // The value named by InstanceName marks that the defaults were already written; its
        // presence counts, not its number. While it is absent, the nine stored values are
        // overwritten and not read, which is consistent because memory already holds the same
        // defaults.
        if (key && rules.WritePrefDefaults && !key->ValueExists(rules.InstanceName)) {
            // The marker goes in before the defaults. If a later write throws, the next load finds
            // the marker and takes the reading branch instead of writing the defaults again.
            key->WriteDword(rules.InstanceName, 1);
            for (std::size_t i = 0; i < kPreferenceCount; ++i)
                key->WriteDword(kPreferenceValueNames[i], rules.PrefDefaults[i]);
        } else if (key) {
            for (std::size_t i = 0; i < kPreferenceCount; ++i) {
                // An absent value keeps the default set at the top. The test is on presence, so a
                // stored 0 does replace a default of 1.
                if (auto value = key->ReadDword(kPreferenceValueNames[i]))
                    PreferenceAt(preferences, i) = static_cast<std::int32_t>(*value);
            }
        }
    } catch (const RegistryError&) {
        // Forcing must come before the rethrow, or the caller would be left with unforced values.
        // If the read at index 3 throws, entries 0 to 2 hold stored values and 3 to 8 hold
        // defaults, with the rules then applied to all of them.
        ApplyPreferenceForcing(preferences, rules);
        throw;
    }
    ApplyPreferenceForcing(preferences, rules);
}

// False means that the key did not open and nothing was written. A write that throws partway
// leaves the earlier values stored. SaveSetupAndReload depends on the difference: it reads the
// registry again after a throw, but falls back to the boxes after false.
bool SaveSettingsToRegistry(RegistryStore& store, std::string_view keyPath, const SetupCheckBoxes& boxes) {
    auto key = store.Open(keyPath, RegistryStore::OpenMode::CreateIfMissing);
    if (!key) return false;
    WriteFlag(*key, "MouseInteraction", boxes.MouseInteraction);
    WriteFlag(*key, "KeyboardInteraction", boxes.KeyboardInteraction);
    WriteFlag(*key, "DisplayRight", boxes.DisplayRight);
    WriteFlag(*key, "Mute", boxes.Mute);
    // The box is called MidiMute, but it feeds the AudioMute value, the name under which the menu
    // save stores the same preference.
    WriteFlag(*key, "AudioMute", boxes.MidiMute);
    WriteFlag(*key, "Desktop_Icon", boxes.Desktop_Icon);
    WriteFlag(*key, "SystemTray_Icon", boxes.SystemTray_Icon);
    WriteFlag(*key, "AlwaysOnTop", boxes.AlwaysOnTop);
    WriteFlag(*key, "WindowsStartup", boxes.Windows_Startup);
    return true;
}

// The other five stored values stay untouched. What is written comes from memory after earlier
// forcing, so a forced Mute is stored as the user's value as well. Numbers are written unchanged,
// not reduced to 0 or 1 as WriteFlag does, and the cast back in the load restores negative ones.
bool SaveSettingsToRegistry2(RegistryStore& store, std::string_view keyPath,
                             const UserPreferences& preferences) {
    auto key = store.Open(keyPath, RegistryStore::OpenMode::CreateIfMissing);
    if (!key) return false;
    key->WriteDword("Mute", static_cast<std::uint32_t>(preferences.Mute));
    key->WriteDword("AudioMute", static_cast<std::uint32_t>(preferences.AudioMute));
    key->WriteDword("AlwaysOnTop", static_cast<std::uint32_t>(preferences.AlwaysOnTop));
    key->WriteDword("WindowsStartup", static_cast<std::uint32_t>(preferences.WindowsStartup));
    return true;
}

} // namespace vt
