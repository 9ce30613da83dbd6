#include "config/preference_store.h"

namespace vt {

void PreferenceStore::Load() noexcept {
    try {
        LoadSettingsFromRegistry(registry_, keyPath_, rules_, values_);
    } catch (...) {
        // A value of the wrong type: what was read stays, with the forced choices applied.
        ApplyPreferenceForcing(values_, rules_);
    }
}

// Reading again from a key that could not even be opened would give every preference its default
// and lose the toggle; then only the forcing rules are applied to what is in memory.
void PreferenceStore::SaveTogglesAndReload() noexcept {
    bool keyOpened = false;
    try {
        keyOpened = SaveSettingsToRegistry2(registry_, keyPath_, values_);
    } catch (...) {
        // A refused write: the key exists, so the read below still finds what is stored.
        keyOpened = true;
    }
    if (keyOpened) {
        Load();
    } else {
        ApplyPreferenceForcing(values_, rules_);
    }
}

void PreferenceStore::SaveSetupAndReload(const SetupCheckBoxes& boxes) noexcept {
    bool keyOpened = false;
    try {
        keyOpened = SaveSettingsToRegistry(registry_, keyPath_, boxes);
    } catch (...) {
        keyOpened = true;
    }
    if (keyOpened) {
        Load();
        return;
    }
    const auto flag = [](bool checked) { return checked ? 1 : 0; };
    values_ = {flag(boxes.MouseInteraction), flag(boxes.KeyboardInteraction),
               flag(boxes.DisplayRight),     flag(boxes.Mute),
               flag(boxes.MidiMute),         flag(boxes.Desktop_Icon),
               flag(boxes.SystemTray_Icon),  flag(boxes.AlwaysOnTop),
               flag(boxes.Windows_Startup)};
    ApplyPreferenceForcing(values_, rules_);
}

} // namespace vt
