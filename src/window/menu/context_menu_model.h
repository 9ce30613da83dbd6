#pragma once

#include "window/menu/built_in_menu_items.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The right-click menu of the main window as it is built each time it is about to show: the player's
// operations, the movie's custom items, the settings' extra lines and the built-in window items, each
// group after a separator when something stands before it.

enum class ContextMenuAction {
    None, // a separator, or the Quality item that only opens its submenu
    ZoomIn,
    ZoomOut,
    Zoom100,
    QualityLow,
    QualityMedium,
    QualityHigh,
    Play,
    Loop,
    Rewind,
    Forward,
    Back,
    CustomItem, // a custom item or an extra line: the custom-item action with the caption
    BuiltIn,
};

struct ContextMenuEntry {
    bool separator = false;
    std::u16string caption;
    ContextMenuAction action = ContextMenuAction::None;
    BuiltInMenuItem builtIn = BuiltInMenuItem::Close; // for ContextMenuAction::BuiltIn
    bool checked = false;
    bool enabled = true;
    std::vector<ContextMenuEntry> submenu;
    friend bool operator==(const ContextMenuEntry&, const ContextMenuEntry&) = default;
};

// The player's command numbers that can leave an item out of the menu.
inline constexpr std::int32_t kZoomInNumber = 20042;
inline constexpr std::int32_t kZoomOutNumber = 20030;
inline constexpr std::int32_t kZoom100Number = 20046;
inline constexpr std::int32_t kQualityNumber = -2;
inline constexpr std::int32_t kPlayNumber = 20039;
inline constexpr std::int32_t kLoopNumber = 20043;
inline constexpr std::int32_t kRewindNumber = 20025;
inline constexpr std::int32_t kForwardNumber = 20040;
inline constexpr std::int32_t kBackNumber = 20041;

// The zoom the menu's zoom items have asked for so far; it lives for the whole run.
struct ZoomState {
    std::int32_t steps = 0;
    bool at100 = false;
};

struct CustomMenuEntry {
    std::u16string caption;
    bool checked = false;
};

struct ContextMenuInputs {
    // The player's items show only with the DisplayRight preference at 1.
    bool showPlayerItems = false;
    std::span<const std::int32_t> leftOutNumbers;
    ZoomState zoom;
    std::u16string quality2; // the player's Quality2 as it reads now
    bool loop = false;       // the player's Loop
    std::span<const CustomMenuEntry> customItems;
    std::span<const std::u16string> extraLines; // the settings' CustomMenuLines, one entry per line
    std::span<const BuiltInMenuEntry> builtIns; // all eight, in their order
    // Single-byte captions of the built-in items become the menu's text through this.
    std::function<std::u16string(std::string_view)> captionText;
    bool setupVisible = false;
    std::int32_t menuNotificationKey = 0;
    bool menuNotificationVarEmpty = true;
};

struct ContextMenuPlan {
    // The movie handles the right click itself: no menu, only its notification key is sent.
    bool sendKeyOnly = false;
    std::vector<ContextMenuEntry> items;
};

ContextMenuPlan BuildContextMenu(const ContextMenuInputs& inputs);

// What the menu shows besides the settings: the preference behind the player's items, the player,
// the movie's custom items and notification, the marks of the built-in items and the setup dialog.
struct ContextMenuState {
    std::int32_t displayRight = 0;
    ZoomState zoom;
    std::u16string quality2;
    bool loop = false;
    std::vector<CustomMenuEntry> customItems;
    EngineMenuState marks;
    bool setupVisible = false;
    std::int32_t menuNotificationKey = 0;
    bool menuNotificationVarEmpty = true;
};

// The menu for these settings (left-out numbers, extra lines, built-in items' switches and captions)
// and this state; captionText makes the settings' single-byte texts the menu's.
ContextMenuPlan BuildContextMenu(const EngineSettings& settings, const ContextMenuState& state,
                                 const std::function<std::u16string(std::string_view)>& captionText);

} // namespace vt
