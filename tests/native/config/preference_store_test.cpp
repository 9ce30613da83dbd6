#include "config/preference_store.h"
#include "config/registry_store_memory.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

const std::string kKey = "Software\\Corvane\\W2\\demo.exe";

TEST(PreferenceStore, AToggleIsSavedAndAForcedValueWinsAgainAtOnce) {
    MemoryRegistryStore registry;
    PreferenceRules rules;
    rules.SoundForce = 1; // the sound is forced on: Mute is 0 whatever is stored
    PreferenceStore store(registry, kKey, rules);
    store.Load();
    EXPECT_EQ(store.Values().Mute, 0);

    store.Values().Mute = 1;
    store.Values().AudioMute = 1;
    store.SaveTogglesAndReload();
    EXPECT_EQ(registry.Dword(kKey, "Mute"), 1u);
    EXPECT_EQ(registry.Dword(kKey, "AudioMute"), 1u);
    EXPECT_EQ(store.Values().Mute, 0);
    EXPECT_EQ(store.Values().AudioMute, 1);
    // Only the four toggled preferences are written.
    EXPECT_FALSE(registry.Dword(kKey, "MouseInteraction").has_value());
}

TEST(PreferenceStore, AValueOfAnotherTypeEndsTheReadWithTheForcedChoicesApplied) {
    MemoryRegistryStore registry;
    registry.SetDword(kKey, "MouseInteraction", 1);
    registry.SetText(kKey, "KeyboardInteraction", "yes");
    registry.SetDword(kKey, "Mute", 1);
    PreferenceRules rules;
    rules.TrayIconForce = 1;
    PreferenceStore store(registry, kKey, rules);
    store.Load();
    EXPECT_EQ(store.Values().MouseInteraction, 1);
    EXPECT_EQ(store.Values().KeyboardInteraction, 0);
    EXPECT_EQ(store.Values().Mute, 0); // not reached
    EXPECT_EQ(store.Values().SystemTray_Icon, 1);
}

TEST(PreferenceStore, ARefusedWriteKeepsTheToggleForThisRun) {
    MemoryRegistryStore registry;
    PreferenceStore store(registry, kKey, {});
    store.Load();
    registry.SetOpenFails(true);
    store.Values().AlwaysOnTop = 1;
    store.SaveTogglesAndReload();
    EXPECT_EQ(store.Values().AlwaysOnTop, 1);
}

} // namespace
} // namespace vt
