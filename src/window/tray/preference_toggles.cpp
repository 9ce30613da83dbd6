#include "window/tray/preference_toggles.h"

namespace vt {
namespace {

std::int32_t& ToggledValue(UserPreferences& preferences, PreferenceToggle toggle) {
    switch (toggle) {
    case PreferenceToggle::AlwaysOnTop:
        return preferences.AlwaysOnTop;
    case PreferenceToggle::Sound:
        return preferences.Mute;
    case PreferenceToggle::Audio:
        return preferences.AudioMute;
    case PreferenceToggle::RunAtStartup:
        break;
    }
    return preferences.WindowsStartup;
}

} // namespace

std::int32_t TogglePreference(RegistryStore& store, std::string_view keyPath, const PreferenceRules& rules,
                              UserPreferences& preferences, PreferenceToggle toggle) {
    std::int32_t& value = ToggledValue(preferences, toggle);
    value = value == 1 ? 0 : 1;
    try {
        SaveSettingsToRegistry2(store, keyPath, preferences);
    } catch (const RegistryError&) {
        // What was written stays; the values are read back all the same.
    }
    try {
        LoadSettingsFromRegistry(store, keyPath, rules, preferences);
    } catch (const RegistryError&) {
        // The forcing rules were applied before the error left.
    }
    return ToggledValue(preferences, toggle);
}

} // namespace vt
