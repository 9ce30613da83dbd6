#pragma once

#include "config/preferences.h"
#include "config/registry_store.h"

#include <string>

namespace vt {

// The user's nine preferences of this run, the one copy every part of the engine reads, with the
// registry key they are kept under and the rules of the engine settings that force them.
class PreferenceStore {
public:
    PreferenceStore(RegistryStore& registry, std::string keyPath, PreferenceRules rules)
        : registry_(registry), keyPath_(std::move(keyPath)), rules_(std::move(rules)) {}
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    const UserPreferences& Values() const { return values_; }
    UserPreferences& Values() { return values_; }
    const std::string& KeyPath() const { return keyPath_; }

    // Reads the preferences (LoadSettingsFromRegistry). A value of the wrong type ends the read there:
    // what was read stays, with the forced choices applied. Never throws.
    void Load() noexcept;

    // After a menu toggle changed a value: writes the four toggled preferences, then reads all nine
    // again, so that a forced value wins at once. When the key cannot be opened the toggle holds for
    // this run, with the forced values applied.
    void SaveTogglesAndReload() noexcept;

    // The setup dialog closed with changes: writes all nine preferences from its boxes, then reads
    // them again with the forcing rules. When the key cannot be opened the boxes hold for this run,
    // with the forced values applied.
    void SaveSetupAndReload(const SetupCheckBoxes& boxes) noexcept;

private:
    RegistryStore& registry_;
    std::string keyPath_;
    PreferenceRules rules_;
    UserPreferences values_;
};

} // namespace vt
