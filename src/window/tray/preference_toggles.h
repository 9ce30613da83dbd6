#pragma once

#include "config/preferences.h"
#include "config/registry_store.h"

#include <cstdint>
#include <string_view>

namespace vt {

// The preferences the menus switch directly.
enum class PreferenceToggle { AlwaysOnTop, Sound, Audio, RunAtStartup };

// A menu toggle: the preference flips (1 becomes 0, anything else 1), the four menu-switched values
// are written and all nine read back with the forcing rules, so a forced choice wins again at once.
// Returns the preference as it stands afterwards. A registry that refuses or holds a value of another
// type leaves what could be done; the toggle itself never fails.
std::int32_t TogglePreference(RegistryStore& store, std::string_view keyPath, const PreferenceRules& rules,
                              UserPreferences& preferences, PreferenceToggle toggle);

} // namespace vt
