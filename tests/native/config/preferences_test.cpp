/*
 * Moves nine user preferences between a registry key, a program's rules and the structures in use,
 * with a store in memory standing for the registry. The load tests seed the store, call
 * LoadSettingsFromRegistry and compare the resulting preferences, and where it matters also the
 * log of writes, because an unwanted write is as wrong as a bad value. The save tests compare that
 * same log. Preferences are matched by position as well as by name, so the order of PrefDefaults,
 * kPreferenceValueNames and UserPreferences has to agree. The last test builds rules from an
 * engine record and applies the forcing without a store.
 */
#include "config/engine_settings.h"
#include "config/preferences.h"
#include "config/registry_store_memory.h"

#include <gtest/gtest.h>
#include <limits>

namespace vt {
namespace {

// PreferencesKeyPath has to yield exactly this for demo.exe. The load and save tests pass it in
// ready-made, so a fault in building the path does not upset them.
const std::string kKey = "Software\\Corvane\\W2\\demo.exe";

// Sets the defaults by position and leaves the force fields at their initial values, which change
// none of these defaults. A test that wants forcing or a plain read alters just that field
// afterwards.
PreferenceRules FirstRunRules() {
    PreferenceRules rules;
    rules.PrefDefaults = {1, 1, 0, 0, 1, 0, 1, 0, 1};
    rules.WritePrefDefaults = true;
    rules.InstanceName = "DemoInstance";
    return rules;
}

TEST(PreferencesKeyPath, UsesTheFileNameWithoutFolder) {
    EXPECT_EQ(PreferencesKeyPath("C:\\Program Files\\Demo\\demo.exe"), kKey);
    EXPECT_EQ(PreferencesKeyPath("demo.exe"), kKey);
    // A drive letter without a backslash also counts as a folder part, so the name starts after
    // the colon.
    EXPECT_EQ(PreferencesKeyPath("D:demo.exe"), kKey);
    EXPECT_EQ(PreferencesKeyPath("C:\\Demo\\renamed.exe"), "Software\\Corvane\\W2\\renamed.exe");
}

// The marker named by InstanceName tells a first start from a later one. Without it the defaults
// are stored and used; with it the stored values are read.
TEST(LoadSettingsFromRegistry, FirstRunWritesMarkerThenDefaultsInOrderAndSecondRunReadsThem) {
    MemoryRegistryStore store;
    PreferenceRules rules = FirstRunRules();
    UserPreferences prefs;
    LoadSettingsFromRegistry(store, kKey, rules, prefs);

    // The vectors are compared element by element, so order and number count too: the marker comes
    // first, then the nine defaults by position, and nothing is written twice.
    const std::vector<MemoryRegistryStore::Write> expected = {{kKey, "DemoInstance", 1},
                                                              {kKey, "MouseInteraction", 1},
                                                              {kKey, "KeyboardInteraction", 1},
                                                              {kKey, "DisplayRight", 0},
                                                              {kKey, "Mute", 0},
                                                              {kKey, "AudioMute", 1},
                                                              {kKey, "Desktop_Icon", 0},
                                                              {kKey, "SystemTray_Icon", 1},
                                                              {kKey, "AlwaysOnTop", 0},
                                                              {kKey, "WindowsStartup", 1}};
    EXPECT_EQ(store.Writes(), expected);
    EXPECT_EQ(prefs, (UserPreferences{1, 1, 0, 0, 1, 0, 1, 0, 1}));

    // The second start finds the marker and reads what the user has since changed.
    store.ClearWrites();
    // Seeding with SetDword does not enter the log, which is why Writes can still be expected
    // empty after the load. The change is at position 7, the only one where the second result
    // differs from the first.
    store.SetDword(kKey, "AlwaysOnTop", 1);
    // A fresh structure makes sure the values come from the store and are not left over from the
    // first load.
    UserPreferences again;
    LoadSettingsFromRegistry(store, kKey, rules, again);
    EXPECT_TRUE(store.Writes().empty());
    EXPECT_EQ(again, (UserPreferences{1, 1, 0, 0, 1, 0, 1, 1, 1}));
}

// Two stored values replace their defaults: position 0 goes from 1 to 0 and position 3 from 0 to
// 1. The other seven have no stored value and come from PrefDefaults.
TEST(LoadSettingsFromRegistry, WithoutWritePrefDefaultsReadsAndMissingValuesKeepTheDefaults) {
    MemoryRegistryStore store;
    store.SetDword(kKey, "Mute", 1);
    store.SetDword(kKey, "mouseinteraction", 0); // names compare without case
    PreferenceRules rules = FirstRunRules();
    rules.WritePrefDefaults = false;
    UserPreferences prefs;
    LoadSettingsFromRegistry(store, kKey, rules, prefs);
    EXPECT_TRUE(store.Writes().empty());
    // With WritePrefDefaults off, the load must not leave the marker either, or a later start with
    // it on would pass for a second one.
    EXPECT_FALSE(store.Dword(kKey, "DemoInstance"));
    EXPECT_EQ(prefs, (UserPreferences{0, 1, 0, 1, 1, 0, 1, 0, 1}));
}

TEST(LoadSettingsFromRegistry, CreatesTheKeyWhenMissing) {
    MemoryRegistryStore store;
    UserPreferences prefs;
    PreferenceRules rules;
    LoadSettingsFromRegistry(store, kKey, rules, prefs);
    EXPECT_TRUE(store.KeyExists(kKey));
}

// One row sets one force field and one stored value, then looks at one preference. The index picks
// both the registry name and the field of UserPreferences, so it must match the field that
// setForce changes.
struct ForceCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*setForce)(PreferenceRules&, std::int32_t);
    std::size_t index;
    std::int32_t force;
    std::int32_t stored;
    std::int32_t expected;
};

TEST(LoadSettingsFromRegistry, ForceFieldsOverrideWithoutWritingBack) {
    // For most fields 0 and 1 replace the stored value and 2 leaves it alone. Sound and audio are
    // turned round, because the field says "on" while the preference says "mute": the result is 1
    // - force, so 1 gives 0 and 0 gives 1. By the same sum -1 gives 2, and the lowest number gives
    // 2147483649, which wraps to -2147483647. AllowWindowsStartup differs again: 0 switches
    // start-up off, and 1 keeps what is stored.
    const ForceCase cases[] = {
        {"mouse forced 0", [](PreferenceRules& r, std::int32_t v) { r.MouseInteractionForce = v; }, 0, 0, 1,
         0},
        {"mouse free", [](PreferenceRules& r, std::int32_t v) { r.MouseInteractionForce = v; }, 0, 2, 1, 1},
        {"keyboard forced 1", [](PreferenceRules& r, std::int32_t v) { r.KeyboardInteractionForce = v; }, 1,
         1, 0, 1},
        {"right click forced 0", [](PreferenceRules& r, std::int32_t v) { r.RightClickMenuForce = v; }, 2, 0,
         1, 0},
        {"sound 1 unmutes", [](PreferenceRules& r, std::int32_t v) { r.SoundForce = v; }, 3, 1, 1, 0},
        {"sound 0 mutes", [](PreferenceRules& r, std::int32_t v) { r.SoundForce = v; }, 3, 0, 0, 1},
        {"sound free", [](PreferenceRules& r, std::int32_t v) { r.SoundForce = v; }, 3, 2, 1, 1},
        {"audio 0 mutes", [](PreferenceRules& r, std::int32_t v) { r.AudioForce = v; }, 4, 0, 0, 1},
        {"audio 1 unmutes", [](PreferenceRules& r, std::int32_t v) { r.AudioForce = v; }, 4, 1, 1, 0},
        // Numbers no builder writes, from a damaged or hostile record.
        {"audio -1", [](PreferenceRules& r, std::int32_t v) { r.AudioForce = v; }, 4, -1, 1, 2},
        {"sound lowest number wraps", [](PreferenceRules& r, std::int32_t v) { r.SoundForce = v; }, 3,
         std::numeric_limits<std::int32_t>::min(), 1, -std::numeric_limits<std::int32_t>::max()},
        {"desktop forced 1", [](PreferenceRules& r, std::int32_t v) { r.DesktopIconForce = v; }, 5, 1, 0, 1},
        {"tray forced 0", [](PreferenceRules& r, std::int32_t v) { r.TrayIconForce = v; }, 6, 0, 1, 0},
        {"on top forced 1", [](PreferenceRules& r, std::int32_t v) { r.AlwaysOnTopForce = v; }, 7, 1, 0, 1},
        {"startup disallowed", [](PreferenceRules& r, std::int32_t v) { r.AllowWindowsStartup = v; }, 8, 0, 1,
         0},
        {"startup allowed", [](PreferenceRules& r, std::int32_t v) { r.AllowWindowsStartup = v; }, 8, 1, 1,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Store, rules and preferences are made anew for each row, so no force field or value
        // carries over to the next.
        MemoryRegistryStore store;
        store.SetDword(kKey, kPreferenceValueNames[c.index], static_cast<std::uint32_t>(c.stored));
        PreferenceRules rules;
        c.setForce(rules, c.force);
        UserPreferences prefs;
        LoadSettingsFromRegistry(store, kKey, rules, prefs);
        EXPECT_EQ(PreferenceAt(prefs, c.index), c.expected);
        // Forcing changes only the loaded copy. The user's own choice stays in the store and
        // counts again once the rule is lifted.
        EXPECT_EQ(store.Dword(kKey, kPreferenceValueNames[c.index]), static_cast<std::uint32_t>(c.stored));
    }
}

TEST(LoadSettingsFromRegistry, ForcingAlsoAppliesToFirstRunDefaults) {
    MemoryRegistryStore store;
    PreferenceRules rules = FirstRunRules();
    rules.TrayIconForce = 0;
    UserPreferences prefs;
    LoadSettingsFromRegistry(store, kKey, rules, prefs);
    EXPECT_EQ(prefs.SystemTray_Icon, 0);
    EXPECT_EQ(store.Dword(kKey, "SystemTray_Icon"), 1u); // the default is stored, not the forced value
}

// Values are read in the order of their positions, so the text at position 3 stops the load after
// position 0 was taken and before position 6 is reached. The caller's structure is filled in place
// and stays usable after the exception, with the forced values applied.
TEST(LoadSettingsFromRegistry, AValueOfAnotherTypeEndsTheLoadButForcingStillHolds) {
    MemoryRegistryStore store;
    store.SetDword(kKey, "MouseInteraction", 0);
    store.SetText(kKey, "Mute", "yes");
    store.SetDword(kKey, "SystemTray_Icon", 0);
    PreferenceRules rules = FirstRunRules();
    rules.WritePrefDefaults = false;
    rules.AlwaysOnTopForce = 1;
    UserPreferences prefs;
    try {
        LoadSettingsFromRegistry(store, kKey, rules, prefs);
        FAIL() << "no error";
    } catch (const RegistryError& e) {
        EXPECT_EQ(std::string(e.what()), InvalidDataTypeMessage("Mute"));
    }
    EXPECT_EQ(prefs.MouseInteraction, 0); // read before the bad value
    EXPECT_EQ(prefs.SystemTray_Icon, 1);  // not reached: the default stays
    EXPECT_EQ(prefs.AlwaysOnTop, 1);      // forced
}

// Unlike a value of the wrong type, a key that cannot be opened raises no error. The result is the
// defaults, with position 3 turned to 1 by SoundForce 0.
TEST(LoadSettingsFromRegistry, AnUnopenableKeyLeavesDefaultsAndForcing) {
    MemoryRegistryStore store;
    store.SetOpenFails(true);
    PreferenceRules rules = FirstRunRules();
    rules.SoundForce = 0;
    UserPreferences prefs;
    LoadSettingsFromRegistry(store, kKey, rules, prefs);
    EXPECT_EQ(prefs, (UserPreferences{1, 1, 0, 1, 1, 0, 1, 0, 1}));
}

// The boxes left unticked are written as 0 rather than skipped, so a save replaces every earlier
// choice. The box MidiMute is stored under the name AudioMute.
TEST(SaveSettingsToRegistry, WritesAllNineFromTheCheckBoxes) {
    MemoryRegistryStore store;
    SetupCheckBoxes boxes;
    boxes.MouseInteraction = true;
    boxes.MidiMute = true;
    boxes.Windows_Startup = true;
    ASSERT_TRUE(SaveSettingsToRegistry(store, kKey, boxes));
    const std::vector<MemoryRegistryStore::Write> expected = {
        {kKey, "MouseInteraction", 1}, {kKey, "KeyboardInteraction", 0},
        {kKey, "DisplayRight", 0},     {kKey, "Mute", 0},
        {kKey, "AudioMute", 1},        {kKey, "Desktop_Icon", 0},
        {kKey, "SystemTray_Icon", 0},  {kKey, "AlwaysOnTop", 0},
        {kKey, "WindowsStartup", 1}};
    EXPECT_EQ(store.Writes(), expected);
}

TEST(SaveSettingsToRegistry2, WritesOnlyTheFourMenuPreferencesAndForcedValuesWinOnReload) {
    MemoryRegistryStore store;
    // Neighbouring fields hold different values where it helps: Mute 1 beside AudioMute 0, and
    // AlwaysOnTop 1 beside WindowsStartup 0, so a mix-up within either pair shows in the log.
    UserPreferences prefs{1, 1, 1, 1, 0, 1, 1, 1, 0};
    ASSERT_TRUE(SaveSettingsToRegistry2(store, kKey, prefs));
    const std::vector<MemoryRegistryStore::Write> expected = {
        {kKey, "Mute", 1}, {kKey, "AudioMute", 0}, {kKey, "AlwaysOnTop", 1}, {kKey, "WindowsStartup", 0}};
    EXPECT_EQ(store.Writes(), expected);

    PreferenceRules rules;
    // The stored Mute is 1, but SoundForce 1 makes it 1 - 1 = 0 on reload, while AlwaysOnTop comes
    // back as saved.
    rules.SoundForce = 1;
    UserPreferences reloaded;
    LoadSettingsFromRegistry(store, kKey, rules, reloaded);
    EXPECT_EQ(reloaded.Mute, 0);
    EXPECT_EQ(reloaded.AlwaysOnTop, 1);
}

// Both save functions report the failure by their return value, without an exception.
TEST(SaveSettingsToRegistry, NothingWhenTheKeyCannotBeOpened) {
    MemoryRegistryStore store;
    store.SetOpenFails(true);
    EXPECT_FALSE(SaveSettingsToRegistry(store, kKey, SetupCheckBoxes{}));
    EXPECT_FALSE(SaveSettingsToRegistry2(store, kKey, UserPreferences{}));
    EXPECT_TRUE(store.Writes().empty());
}

TEST(PreferenceRulesFrom, TakesDefaultsMarkerAndForceFieldsFromTheRecord) {
    EngineSettings settings;
    // Setting only the first and last element checks both ends of the array; the seven between
    // must stay 0.
    settings.SetByName("PrefDefaults[0]", 1);
    settings.SetByName("PrefDefaults[8]", 1);
    settings.SetByName("WritePrefDefaults", 1);
    settings.SetByName("InstanceName", "DemoInstance");
    // The force fields get different numbers, so two fields swapped on the way into the rules
    // cannot go unnoticed.
    settings.SetByName("MouseInteractionForce", 2);
    settings.SetByName("KeyboardInteractionForce", 3);
    settings.SetByName("RightClickMenuForce", 4);
    settings.SetByName("SoundForce", 5);
    settings.SetByName("AudioForce", 6);
    settings.SetByName("DesktopIconForce", 7);
    settings.SetByName("TrayIconForce", 8);
    settings.SetByName("AlwaysOnTopForce", 9);
    settings.SetByName("AllowWindowsStartup", 1);
    PreferenceRules rules = PreferenceRulesFrom(settings);
    EXPECT_EQ(rules.PrefDefaults, (std::array<std::uint8_t, kPreferenceCount>{1, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(rules.WritePrefDefaults);
    EXPECT_EQ(rules.InstanceName, "DemoInstance");
    EXPECT_EQ(
        (std::array{rules.MouseInteractionForce, rules.KeyboardInteractionForce, rules.RightClickMenuForce,
                    rules.SoundForce, rules.AudioForce, rules.DesktopIconForce, rules.TrayIconForce,
                    rules.AlwaysOnTopForce, rules.AllowWindowsStartup}),
        (std::array<std::int32_t, 9>{2, 3, 4, 5, 6, 7, 8, 9, 1}));

    // An all-zero record forces everything: the interactions off, both mutes on, start-up off.
    UserPreferences prefs{1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Starting from all ones shows which values the forcing turns to 0. The two mutes stay at 1
    // because they are worked out as 1 - 0.
    ApplyPreferenceForcing(prefs, PreferenceRulesFrom(EngineSettings{}));
    EXPECT_EQ(prefs, (UserPreferences{0, 0, 0, 1, 1, 0, 0, 0, 0}));
}

} // namespace
} // namespace vt
