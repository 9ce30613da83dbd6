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

} // namespace vt
