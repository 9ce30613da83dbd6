/*
 * Checks the registry store against the real system registry, first with single DWORD values and
 * then through the preference and placement code built on it. Each test works in a key whose path
 * PreferencesKeyPath derives from an invented executable name holding the process id. That key
 * does not exist at the start, so opening it as Existing fails until something creates it. SetRaw
 * goes around the store to plant values of types that a DWORD read must reject.
 */
#include "config/placement.h"
#include "config/preferences.h"
#include "config/registry_store_win.h"

#include <gtest/gtest.h>
#include <string>

namespace vt {
namespace {

// A key of its own under the current user, removed before and after each test.
class Win32RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyPath_ = PreferencesKeyPath("C:\\test\\vt_registry_test_" + std::to_string(GetCurrentProcessId()) +
                                      ".exe");
        RegDeleteTreeA(HKEY_CURRENT_USER, keyPath_.c_str());
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, keyPath_.c_str()); }

    void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        // This opens the key if it exists and creates it if not, so repeated calls add values to
        // one key. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }

    std::string keyPath_;
    Win32RegistryStore store_;
};

TEST_F(Win32RegistryStoreTest, OpensCreatesWritesAndReadsDwords) {
    EXPECT_EQ(store_.Open(keyPath_, RegistryStore::OpenMode::Existing), nullptr);
    {
        // The inner block releases this key object before the key is opened again, so the later
        // reads go through a fresh one.
        auto key = store_.Open(keyPath_, RegistryStore::OpenMode::CreateIfMissing);
        ASSERT_NE(key, nullptr);
        // As a signed number this is -100, such as a window left of the main screen has. The bits
        // must come back unchanged.
        key->WriteDword("FormLeft", 0xFFFFFF9Cu);
        EXPECT_TRUE(key->ValueExists("formleft"));
        EXPECT_FALSE(key->ValueExists("FormTop"));
    }
    auto key = store_.Open(keyPath_, RegistryStore::OpenMode::Existing);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ReadDword("FormLeft"), 0xFFFFFF9Cu);
    // A missing value gives an empty optional, while a value of the wrong type throws, as the next
    // test shows.
    EXPECT_EQ(key->ReadDword("FormTop"), std::nullopt);
}

TEST_F(Win32RegistryStoreTest, OtherTypesRaiseTheInvalidDataTypeError) {
    // The size counts the terminating zero: one character and the zero make 2 bytes.
    SetRaw("Text", REG_SZ, "1", 2);
    const std::uint64_t wide = 1;
    SetRaw("Wide", REG_QWORD, &wide, sizeof wide);
    // Two bytes are too few for a DWORD, so binary data of this length must be refused as well.
    const BYTE shortBinary[2] = {1, 0};
    SetRaw("Short", REG_BINARY, shortBinary, sizeof shortBinary);
    auto key = store_.Open(keyPath_, RegistryStore::OpenMode::Existing);
    ASSERT_NE(key, nullptr);
    for (const char* name : {"Text", "Wide", "Short"}) {
        SCOPED_TRACE(name);
        // Existence does not depend on the type: the value is reported as present even though
        // reading it throws.
        EXPECT_TRUE(key->ValueExists(name));
        try {
            key->ReadDword(name);
            // Reached only when ReadDword returns normally, so a silent success fails the test.
            ADD_FAILURE() << "no error";
        } catch (const RegistryError& e) {
            EXPECT_EQ(std::string(e.what()), InvalidDataTypeMessage(name));
        }
    }
}

TEST_F(Win32RegistryStoreTest, PreferencesFirstRunAndPlacementRoundTripThroughTheSystemRegistry) {
    PreferenceRules rules;
    // Ones and zeros alternate, so both states occur among the defaults: below, WindowsStartup
    // must be stored as 1 and Desktop_Icon as 0.
    rules.PrefDefaults = {1, 0, 1, 0, 1, 0, 1, 0, 1};
    rules.WritePrefDefaults = true;
    rules.InstanceName = "VtTestInstance";
    UserPreferences prefs;
    // The key does not exist yet, so this load has to create it and write the defaults, along with
    // a value of 1 named after the instance.
    LoadSettingsFromRegistry(store_, keyPath_, rules, prefs);

    auto key = store_.Open(keyPath_, RegistryStore::OpenMode::Existing);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ReadDword("VtTestInstance"), 1u);
    EXPECT_EQ(key->ReadDword("WindowsStartup"), 1u);
    EXPECT_EQ(key->ReadDword("Desktop_Icon"), 0u);

    PlacementToSave placement;
    // The left edge is negative to check that the sign survives saving and loading.
    placement.bounds = {-5, 20, 300, 200};
    placement.edgeInUse = kEdgeTop;
    placement.floating = {1, 2, 3, 4};
    ASSERT_TRUE(SavePlacement(store_, keyPath_, placement));
    DockSwitches docking;
    docking.top = true;
    // The empty rectangle passed in differs from the saved bounds, so matching bounds below can
    // only come from the registry. Docking at the top is switched on to go with the saved edge.
    LoadedPlacement loaded = LoadPlacement(store_, keyPath_, Rect{}, docking);
    EXPECT_TRUE(loaded.restored);
    EXPECT_EQ(loaded.bounds, placement.bounds);
    EXPECT_EQ(loaded.floating, placement.floating);
    EXPECT_EQ(loaded.edge, kEdgeTop);
    EXPECT_EQ(loaded.startMaximized, false);
}

} // namespace
} // namespace vt
