#pragma once

#include "config/engine_settings.h"
#include "window/menu/built_in_menu_items.h"
#include "window/menu/left_out_numbers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The player's own context menu as the engine rewrites it before it shows: the player's items the
// settings leave in, the extra lines of the settings (ids 41000 upward) and the engine's built-in
// items, with separators only between groups.

inline constexpr std::uint32_t kFirstExtraLineId = 41000;
inline constexpr std::uint32_t kLastExtraLineId = 41999;
// The filter's id for an item that opens a submenu.
inline constexpr std::int32_t kSubmenuItemId = -2;

// One item of the menu the player built.
struct PlayerMenuItem {
    enum class Kind { Command, Separator, Submenu };
    Kind kind = Kind::Command;
    std::int32_t id = 0; // the command id of a Command item
};

// An item the engine appends.
struct MenuAddition {
    bool separator = false;
    std::uint32_t id = 0;
    std::string caption;
    bool checked = false;
    friend bool operator==(const MenuAddition&, const MenuAddition&) = default;
};

// What to do to the player's menu: delete these items (indices into the player's list, ascending),
// then append these.
struct PlayerMenuPlan {
    std::vector<std::size_t> removed;
    std::vector<MenuAddition> appended;
};

// The settings' extra lines as menu items: one per line of the multi-line text, id 41000 + line index;
// an empty line is a separator and a line equal to the one before it is left out (keeping its index).
// Lines past the last id are left out.
std::vector<MenuAddition> ExtraLineItems(std::string_view customMenuLines);
// The caption of the extra line with that id.
std::optional<std::string> ExtraLineCaption(std::string_view customMenuLines, std::uint32_t id);

// The engine's own items whose switch is not 0, in their fixed order, captions cut to 127 characters.
std::vector<MenuAddition> EngineMenuItems(const EngineSettings& settings, const EngineMenuState& state);

// With force non-zero the player's items whose id (kSubmenuItemId for a submenu) is in removedIds
// go, otherwise all of them. Then the extra lines and the engine's items follow, each group after a
// separator; no separator is left first, last or next to another one.
PlayerMenuPlan BuildPlayerMenu(std::span<const PlayerMenuItem> items, std::int32_t force,
                               std::span<const std::int32_t> removedIds,
                               std::span<const MenuAddition> extraLines,
                               std::span<const MenuAddition> engineItems);

// The same, with everything taken from the settings.
PlayerMenuPlan BuildPlayerMenu(std::span<const PlayerMenuItem> items, const EngineSettings& settings,
                               const EngineMenuState& state);

// The main window's internal command for one of the engine's menu items (40006 -> 141, ...).
std::optional<std::uint32_t> EngineMenuCommand(std::uint32_t id);

constexpr bool IsExtraLineId(std::uint32_t id) {
    return id >= kFirstExtraLineId && id <= kLastExtraLineId;
}

} // namespace vt
