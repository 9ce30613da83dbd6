#include "config/registry_store_memory.h"
#include "window/tray/preference_toggles.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

const std::string kKey = "Software\\Corvane\\W2\\game.exe";

TEST(PreferenceToggles, EachFlipsItsPreferenceAndWritesTheFourMenuValues) {
    const struct {
        PreferenceToggle toggle;
        std::int32_t UserPreferences::*member;
    } cases[] = {
        {PreferenceToggle::AlwaysOnTop, &UserPreferences::AlwaysOnTop},
        {PreferenceToggle::Sound, &UserPreferences::Mute},
        {PreferenceToggle::Audio, &UserPreferences::AudioMute},
        {PreferenceToggle::RunAtStartup, &UserPreferences::WindowsStartup},
    };
    for (const auto& c : cases) {
        MemoryRegistryStore store;
        store.SetDword(kKey, "MouseInteraction", 1);
        UserPreferences prefs{1, 0, 1, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(TogglePreference(store, kKey, {}, prefs, c.toggle), 1);
        EXPECT_EQ(prefs.*c.member, 1);
        using W = MemoryRegistryStore::Write;
        const std::vector<W> writes = {
            {kKey, "Mute", static_cast<std::uint32_t>(prefs.Mute)},
            {kKey, "AudioMute", static_cast<std::uint32_t>(prefs.AudioMute)},
            {kKey, "AlwaysOnTop", static_cast<std::uint32_t>(prefs.AlwaysOnTop)},
            {kKey, "WindowsStartup", static_cast<std::uint32_t>(prefs.WindowsStartup)}};
        EXPECT_EQ(store.Writes(), writes);
        // Read back: the values the toggle did not write come from the registry (or the defaults).
        EXPECT_EQ(prefs.MouseInteraction, 1);
        EXPECT_EQ(prefs.DisplayRight, 0);
        // Flipping again turns it off; a value other than 1 counts as off.
        EXPECT_EQ(TogglePreference(store, kKey, {}, prefs, c.toggle), 0);
        prefs.*c.member = 5;
        EXPECT_EQ(TogglePreference(store, kKey, {}, prefs, c.toggle), 1);
    }
}

TEST(PreferenceToggles, AForcedValueWinsAgainAtOnce) {
    MemoryRegistryStore store;
    PreferenceRules rules;
    rules.SoundForce = 1; // Mute forced to 0
    rules.AllowWindowsStartup = 0;
    UserPreferences prefs;
    EXPECT_EQ(TogglePreference(store, kKey, rules, prefs, PreferenceToggle::Sound), 0);
    // The user's choice is stored all the same.
    EXPECT_EQ(store.Dword(kKey, "Mute"), std::optional<std::uint32_t>(1));
    EXPECT_EQ(TogglePreference(store, kKey, rules, prefs, PreferenceToggle::RunAtStartup), 0);
}

TEST(PreferenceToggles, ARegistryThatFailsLeavesTheToggleStanding) {
    MemoryRegistryStore store;
    store.SetText(kKey, "AlwaysOnTop", "not a number");
    UserPreferences prefs;
    // Reading stops at the value of the wrong type; Mute was read before it.
    EXPECT_EQ(TogglePreference(store, kKey, {}, prefs, PreferenceToggle::Sound), 1);

    MemoryRegistryStore closed;
    closed.SetOpenFails(true);
    UserPreferences defaults;
    PreferenceRules rules;
    rules.PrefDefaults[3] = 1;
    // Nothing can be written or read: the preferences are the defaults again.
    EXPECT_EQ(TogglePreference(closed, kKey, rules, defaults, PreferenceToggle::Sound), 1);
}

} // namespace
} // namespace vt
