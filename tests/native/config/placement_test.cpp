#include "config/engine_settings.h"
#include "config/placement.h"
#include "config/registry_store_memory.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

const std::string kKey = "Software\\Corvane\\W2\\demo.exe";

PlacementToSave NormalWindow() {
    PlacementToSave p;
    p.bounds = {100, 50, 640, 480};
    p.edgeInUse = kEdgeNone;
    p.wantedEdge = kEdgeFloating;
    p.floating = {100, 50, 740, 530};
    return p;
}

TEST(SavePlacement, NormalWindowWritesEverythingAndLoadRestoresIt) {
    MemoryRegistryStore store;
    ASSERT_TRUE(SavePlacement(store, kKey, NormalWindow()));
    EXPECT_EQ(store.ValueCount(kKey), 10u);
    EXPECT_EQ(store.Dword(kKey, "FormMaximized"), 0u);
    EXPECT_EQ(store.Dword(kKey, "FormWidth"), 640u);
    EXPECT_EQ(store.Dword(kKey, "FormEdge"), static_cast<std::uint32_t>(kEdgeFloating));
    EXPECT_EQ(store.Dword(kKey, "Float_FormBottom"), 530u);

    LoadedPlacement loaded = LoadPlacement(store, kKey, Rect{0, 0, 10, 10}, DockSwitches{});
    EXPECT_EQ(loaded.startMaximized, false);
    EXPECT_TRUE(loaded.restored);
    EXPECT_EQ(loaded.bounds, (WindowBounds{100, 50, 640, 480}));
    EXPECT_EQ(loaded.floating, (Rect{100, 50, 740, 530}));
    EXPECT_EQ(loaded.edge, kEdgeFloating);
}

TEST(SavePlacement, NegativePositionsRoundTrip) {
    MemoryRegistryStore store;
    PlacementToSave p = NormalWindow();
    p.bounds = {-1280, -20, 300, 200};
    SavePlacement(store, kKey, p);
    EXPECT_EQ(LoadPlacement(store, kKey, Rect{}, DockSwitches{}).bounds,
              (WindowBounds{-1280, -20, 300, 200}));
}

TEST(SavePlacement, MaximizedWritesOnlyTheFlagAndKeepsTheLastNormalBounds) {
    MemoryRegistryStore store;
    SavePlacement(store, kKey, NormalWindow());
    store.ClearWrites();
    PlacementToSave maximized = NormalWindow();
    maximized.maximized = true;
    maximized.bounds = {0, 0, 1920, 1080};
    SavePlacement(store, kKey, maximized);
    const std::vector<MemoryRegistryStore::Write> expected = {{kKey, "FormMaximized", 1}};
    EXPECT_EQ(store.Writes(), expected);

    LoadedPlacement loaded = LoadPlacement(store, kKey, Rect{}, DockSwitches{});
    EXPECT_EQ(loaded.startMaximized, true);
    EXPECT_EQ(loaded.bounds, (WindowBounds{100, 50, 640, 480}));
}

TEST(SavePlacement, FormEdgeIsTheEdgeInUseOrElseTheWantedEdge) {
    const struct {
        std::int32_t inUse, wanted, stored;
    } cases[] = {{kEdgeTop, kEdgeFloating, kEdgeTop},
                 {kEdgeNone, kEdgeLeft, kEdgeLeft},
                 {kEdgeFloating, kEdgeTop, kEdgeFloating}};
    for (const auto& c : cases) {
        MemoryRegistryStore store;
        PlacementToSave p = NormalWindow();
        p.edgeInUse = c.inUse;
        p.wantedEdge = c.wanted;
        SavePlacement(store, kKey, p);
        EXPECT_EQ(store.Dword(kKey, "FormEdge"), static_cast<std::uint32_t>(c.stored))
            << c.inUse << "/" << c.wanted;
    }
}

TEST(SavePlacement, NothingWhenTheKeyCannotBeOpened) {
    MemoryRegistryStore store;
    store.SetOpenFails(true);
    EXPECT_FALSE(SavePlacement(store, kKey, NormalWindow()));
    EXPECT_TRUE(store.Writes().empty());
}

TEST(LoadPlacement, AMissingKeyIsNotCreatedAndNothingIsRestored) {
    MemoryRegistryStore store;
    const Rect current{1, 2, 3, 4};
    LoadedPlacement loaded = LoadPlacement(store, kKey, current, DockSwitches{});
    EXPECT_FALSE(store.KeyExists(kKey));
    EXPECT_FALSE(loaded.restored);
    EXPECT_FALSE(loaded.startMaximized);
    EXPECT_EQ(loaded.floating, current);
}

TEST(LoadPlacement, AMissingBoundIsNotAppliedNotEvenTheFloatingRectangle) {
    for (const char* missing : {"FormLeft", "FormTop", "FormWidth", "FormHeight"}) {
        SCOPED_TRACE(missing);
        MemoryRegistryStore store;
        for (const char* name : {"FormLeft", "FormTop", "FormWidth", "FormHeight"})
            if (std::string(name) != missing) store.SetDword(kKey, name, 10);
        store.SetDword(kKey, "Float_FormLeft", 99);
        store.SetDword(kKey, "FormEdge", kEdgeFloating);
        const Rect current{1, 2, 3, 4};
        LoadedPlacement loaded = LoadPlacement(store, kKey, current, DockSwitches{});
        EXPECT_FALSE(loaded.restored);
        EXPECT_EQ(loaded.floating, current);
        EXPECT_FALSE(loaded.edge);
    }
}

TEST(LoadPlacement, FloatingValuesReplaceOnlyTheSidesThatExist) {
    MemoryRegistryStore store;
    for (const char* name : {"FormLeft", "FormTop", "FormWidth", "FormHeight"})
        store.SetDword(kKey, name, 10);
    store.SetDword(kKey, "Float_FormTop", 7);
    LoadedPlacement loaded = LoadPlacement(store, kKey, Rect{1, 2, 3, 4}, DockSwitches{});
    EXPECT_TRUE(loaded.restored);
    EXPECT_EQ(loaded.floating, (Rect{1, 7, 3, 4}));
    EXPECT_FALSE(loaded.edge); // "FormEdge" missing counts as 4, no edge
}

TEST(LoadPlacement, TheSavedEdgeIsTakenWhenFloatingOrItsDockingSwitchIsOn) {
    const DockSwitches topOnly{false, true, false, false};
    const struct {
        std::int32_t stored;
        bool taken;
    } cases[] = {{kEdgeFloating, true}, {kEdgeTop, true},   {kEdgeLeft, false}, {kEdgeRight, false},
                 {kEdgeBottom, false},  {kEdgeNone, false}, {-1, false},        {6, false}};
    for (const auto& c : cases) {
        MemoryRegistryStore store;
        for (const char* name : {"FormLeft", "FormTop", "FormWidth", "FormHeight"})
            store.SetDword(kKey, name, 10);
        store.SetDword(kKey, "FormEdge", static_cast<std::uint32_t>(c.stored));
        LoadedPlacement loaded = LoadPlacement(store, kKey, Rect{}, topOnly);
        EXPECT_EQ(loaded.edge.has_value(), c.taken) << c.stored;
        if (c.taken) {
            EXPECT_EQ(*loaded.edge, c.stored);
        }
    }
}

TEST(LoadPlacement, AValueOfAnotherTypeRaisesTheInvalidDataTypeError) {
    MemoryRegistryStore store;
    store.SetText(kKey, "FormLeft", "12");
    try {
        LoadPlacement(store, kKey, Rect{}, DockSwitches{});
        FAIL() << "no error";
    } catch (const RegistryError& e) {
        EXPECT_EQ(std::string(e.what()), InvalidDataTypeMessage("FormLeft"));
    }
}

TEST(DockSwitchesFrom, EachSwitchIsOnOnlyAtOne) {
    EngineSettings settings;
    settings.SetByName("DockTop", 1);
    settings.SetByName("DockRight", 2);
    settings.SetByName("DockBottom", 1);
    DockSwitches d = DockSwitchesFrom(settings);
    EXPECT_FALSE(d.left);
    EXPECT_TRUE(d.top);
    EXPECT_FALSE(d.right);
    EXPECT_TRUE(d.bottom);
}

} // namespace
} // namespace vt
