/*
 * Stores the main window's placement in the registry and turns it back into bounds, a floating
 * rectangle and a docking edge. Saving writes the maximized flag first and stops there for a
 * maximized window. Loading starts from the caller's floating rectangle and replaces parts of it
 * only once all four window bounds have been found. A saved edge is handed back only if the
 * docking switches, taken from the engine settings, still permit it. Both directions pass numbers
 * through the same pair of signed conversion helpers, so negative coordinates survive the trip.
 */
#include "config/placement.h"

#include "config/engine_settings.h"

namespace vt {
namespace {

// The registry holds unsigned 32-bit values, so the cast brings back the sign: a stored 4294967286
// is read as -10, a normal left position on a monitor to the left of the main one. An absent value
// gives nullopt, which callers must keep apart from a stored 0.
std::optional<std::int32_t> ReadInt(RegistryKey& key, std::string_view name) {
    if (auto value = key.ReadDword(name)) return static_cast<std::int32_t>(*value);
    return std::nullopt;
}

// The exact reverse of ReadInt: -10 is stored as 4294967286. Changing one conversion without the
// other would corrupt negative positions.
void WriteInt(RegistryKey& key, std::string_view name, std::int32_t value) {
    key.WriteDword(name, static_cast<std::uint32_t>(value));
}

// Floating needs no switch, while kEdgeNone and any number outside the enum are refused. A stored
// 1 (top) with docking.top off is refused too, so an edge saved under other settings is not taken
// again.
bool EdgeAllowed(std::int32_t edge, const DockSwitches& docking) {
    switch (edge) {
    case kEdgeLeft:
        return docking.left;
    case kEdgeTop:
        return docking.top;
    case kEdgeRight:
        return docking.right;
    case kEdgeBottom:
        return docking.bottom;
    case kEdgeFloating:
        return true;
    default:
        return false;
    }
}

} // namespace

// Only the exact value 1 turns an edge on; a 2 in the record counts as off. The initializers are
// matched by position, so their order must stay that of the DockSwitches members: left, top,
// right, bottom.
DockSwitches DockSwitchesFrom(const EngineSettings& settings) {
    return {settings.DockLeft() == 1, settings.DockTop() == 1, settings.DockRight() == 1,
            settings.DockBottom() == 1};
}

bool SavePlacement(RegistryStore& store, std::string_view keyPath, const PlacementToSave& placement) {
    auto key = store.Open(keyPath, RegistryStore::OpenMode::CreateIfMissing);
    if (!key) return false;
    WriteInt(*key, "FormMaximized", placement.maximized ? 1 : 0);
    // Leaving here keeps the bounds, edge and floating values of an earlier save in the key. The
    // next load can then report both startMaximized and the last bounds saved while the window was
    // not maximized.
    if (placement.maximized) return true;
    WriteInt(*key, "FormLeft", placement.bounds.left);
    WriteInt(*key, "FormTop", placement.bounds.top);
    WriteInt(*key, "FormWidth", placement.bounds.width);
    WriteInt(*key, "FormHeight", placement.bounds.height);
    // The comparison must be with kEdgeNone, which is 4, because 0 is a real edge (left). With
    // edgeInUse 4 and wantedEdge 5, a 5 is stored and the window comes back floating.
    WriteInt(*key, "FormEdge", placement.edgeInUse != kEdgeNone ? placement.edgeInUse : placement.wantedEdge);
    // Unlike the bounds above, the floating rectangle is stored as four sides, with right and
    // bottom instead of width and height.
    WriteInt(*key, "Float_FormLeft", placement.floating.left);
    WriteInt(*key, "Float_FormTop", placement.floating.top);
    WriteInt(*key, "Float_FormRight", placement.floating.right);
    WriteInt(*key, "Float_FormBottom", placement.floating.bottom);
    return true;
}

LoadedPlacement LoadPlacement(RegistryStore& store, std::string_view keyPath, const Rect& floating,
                              const DockSwitches& docking) {
    LoadedPlacement result;
    // Set before the first return, so that the caller gets a usable floating rectangle even when
    // there is no key or the bounds are incomplete.
    result.floating = floating;
    // Loading opens an existing key only, so reading the placement does not create one.
    auto key = store.Open(keyPath, RegistryStore::OpenMode::Existing);
    if (!key) return result;

    // An absent value leaves startMaximized empty, while a stored value other than 1 gives false.
    // The caller can thus tell "not saved" from "saved as not maximized".
    if (auto maximized = ReadInt(*key, "FormMaximized")) result.startMaximized = *maximized == 1;
    auto left = ReadInt(*key, "FormLeft");
    auto top = ReadInt(*key, "FormTop");
    auto width = ReadInt(*key, "FormWidth");
    auto height = ReadInt(*key, "FormHeight");
    // A missing edge becomes kEdgeNone, which EdgeAllowed refuses, so result.edge stays empty
    // without a separate test.
    std::int32_t edge = ReadInt(*key, "FormEdge").value_or(kEdgeNone);
    // The bounds are taken all together or not at all: with a left, top and width but no height,
    // nothing is restored. A startMaximized read above is still returned. FormEdge is read before
    // this test, so a value of the wrong type there throws even when the bounds are missing.
    if (!left || !top || !width || !height) return result;

    result.restored = true;
    result.bounds = {*left, *top, *width, *height};
    if (auto v = ReadInt(*key, "Float_FormLeft")) result.floating.left = *v;
    if (auto v = ReadInt(*key, "Float_FormTop")) result.floating.top = *v;
    if (auto v = ReadInt(*key, "Float_FormRight")) result.floating.right = *v;
    if (auto v = ReadInt(*key, "Float_FormBottom")) result.floating.bottom = *v;
    // A refused edge does not undo the restore; the bounds and floating rectangle are still
    // returned, with edge left empty.
    if (EdgeAllowed(edge, docking)) result.edge = edge;
    return result;
}

} // namespace vt
