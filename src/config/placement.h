#pragma once

#include "base/geometry.h"
#include "config/registry_store.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vt {

class EngineSettings;

// Application-bar edges as the shell numbers them, plus the two states of an unregistered or floating bar.
enum AppBarEdge : std::int32_t {
    kEdgeLeft = 0,
    kEdgeTop = 1,
    kEdgeRight = 2,
    kEdgeBottom = 3,
    kEdgeNone = 4,
    kEdgeFloating = 5,
};

// Window bounds as the window takes them: position and size.
struct WindowBounds {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

// What the main window saves when it closes.
struct PlacementToSave {
    bool maximized = false;
    WindowBounds bounds;
    std::int32_t edgeInUse = kEdgeNone;
    std::int32_t wantedEdge = kEdgeFloating;
    Rect floating;
};

// Writes "FormMaximized"; when the window is not maximized also the bounds, "FormEdge" (the edge in use, or
// the wanted edge while no edge is in use) and the floating rectangle. Nothing is written, and false
// returned, when the key can be neither opened nor created.
bool SavePlacement(RegistryStore& store, std::string_view keyPath, const PlacementToSave& placement);

// The docking switches of the engine settings, which decide whether a saved edge may be taken again.
struct DockSwitches {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};

// The switches as the engine settings give them (`DockLeft` ... `DockBottom`, each 1 for on).
DockSwitches DockSwitchesFrom(const EngineSettings& settings);

struct LoadedPlacement {
    std::optional<bool> startMaximized; // from "FormMaximized", when present
    bool restored = false;              // all four bounds were present and are in `bounds`
    WindowBounds bounds;
    Rect floating;                    // the floating rectangle, updated only when restored
    std::optional<std::int32_t> edge; // the edge to give the application bar, only when restored
};

// Reads the saved placement. floating is the window's current bounds, which saved floating values
// replace side by side. A value of another type throws RegistryError.
LoadedPlacement LoadPlacement(RegistryStore& store, std::string_view keyPath, const Rect& floating,
                              const DockSwitches& docking);

} // namespace vt
