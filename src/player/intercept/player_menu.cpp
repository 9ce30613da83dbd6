/*
 * Works out, without touching a real menu, which of the player's items go and what is appended.
 * The settings are first turned into lists of additions; BuildPlayerMenu then lays kept items and
 * additions out as one sequence, tidies the separators there, and splits the result into deletions
 * and appends. The ids handed out here come back when an item is chosen, so EngineMenuCommand and
 * ExtraLineCaption must number items the same way.
 */
#include "player/intercept/player_menu.h"

#include <algorithm>
#include <array>

namespace vt {

namespace {

MenuAddition Separator() {
    return {true, 0, {}, false};
}

} // namespace

std::vector<MenuAddition> ExtraLineItems(std::string_view customMenuLines) {
    std::vector<MenuAddition> items;
    const auto lines = MenuLines(customMenuLines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The line index alone counts towards the limit, so repeated lines that are left out use
        // up ids as well. Index 999 gives 41999, the last one.
        if (kFirstExtraLineId + i > kLastExtraLineId) break;
        // Only direct neighbours are compared. The lines A, A, B give ids 41000 and 41002, and
        // ExtraLineCaption finds B again at index 2.
        if (i > 0 && lines[i] == lines[i - 1]) continue;
        const auto id = static_cast<std::uint32_t>(kFirstExtraLineId + i);
        if (lines[i].empty())
            items.push_back({true, id, {}, false});
        else
            items.push_back({false, id, MenuCaption(lines[i]), false});
    }
    return items;
}

std::optional<std::string> ExtraLineCaption(std::string_view customMenuLines, std::uint32_t id) {
    if (!IsExtraLineId(id)) return std::nullopt;
    const auto lines = MenuLines(customMenuLines);
    // The range check above keeps this unsigned subtraction from wrapping.
    const std::size_t index = id - kFirstExtraLineId;
    if (index >= lines.size()) return std::nullopt;
    return std::string(lines[index]);
}

std::vector<MenuAddition> EngineMenuItems(const EngineSettings& settings, const EngineMenuState& state) {
    // The player's menu numbers the built-in items in their fixed order.
    static constexpr std::array<std::uint32_t, kBuiltInMenuItemCount> kIds = {40007, 40012, 40013, 40015,
                                                                              40014, 40008, 40009, 40006};
    // Entries and kIds are paired by position alone, so a change to the order of
    // BuiltInMenuEntries needs the same change in kIds.
    const auto entries = BuiltInMenuEntries(settings, state);
    std::vector<MenuAddition> items;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].switchValue != 0)
            items.push_back({false, kIds[i], entries[i].caption, entries[i].checked});
    return items;
}

PlayerMenuPlan BuildPlayerMenu(std::span<const PlayerMenuItem> items, std::int32_t force,
                               std::span<const std::int32_t> removedIds,
                               std::span<const MenuAddition> extraLines,
                               std::span<const MenuAddition> engineItems) {
    // The menu as it will read, each entry either one of the player's items or an addition.
    struct Entry {
        bool separator;
        // Set for one of the player's items; when empty, addition is not null. The addition
        // pointers refer to the caller's spans and to groupSeparator, so entries must not outlive
        // this call.
        std::optional<std::size_t> original;
        const MenuAddition* addition;
    };
    std::vector<Entry> entries;
    // With force 0 none of the player's items enter the list, so kept stays false throughout and
    // every index ends up in removed.
    if (force != 0) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const PlayerMenuItem& item = items[i];
            // Separators bypass the id filter; whether one stays is decided by the tidying below.
            if (item.kind != PlayerMenuItem::Kind::Separator) {
                const std::int32_t id = item.kind == PlayerMenuItem::Kind::Submenu ? kSubmenuItemId : item.id;
                if (std::find(removedIds.begin(), removedIds.end(), id) != removedIds.end()) continue;
            }
            entries.push_back({item.kind == PlayerMenuItem::Kind::Separator, i, nullptr});
        }
    }
    static const MenuAddition groupSeparator = Separator();
    for (std::span<const MenuAddition> group : {extraLines, engineItems}) {
        if (group.empty()) continue;
        entries.push_back({true, std::nullopt, &groupSeparator});
        for (const MenuAddition& addition : group)
            entries.push_back({addition.separator, std::nullopt, &addition});
    }

    // Separators only between items.
    std::vector<Entry> shown;
    // The player's separators and the group separators are tidied together. Separator, Play,
    // Separator followed by one extra line X becomes Play, Separator, X: the player's second
    // separator serves the group, so removed is {0} and only X is appended.
    for (const Entry& entry : entries) {
        if (entry.separator && (shown.empty() || shown.back().separator)) continue;
        shown.push_back(entry);
    }
    if (!shown.empty() && shown.back().separator) shown.pop_back();

    PlayerMenuPlan plan;
    std::vector<bool> kept(items.size(), false);
    // The player's items all precede the additions in shown, so deleting first and appending
    // afterwards reproduces this order exactly.
    for (const Entry& entry : shown) {
        if (entry.original)
            kept[*entry.original] = true;
        else
            plan.appended.push_back(*entry.addition);
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!kept[i]) plan.removed.push_back(i);
    return plan;
}

PlayerMenuPlan BuildPlayerMenu(std::span<const PlayerMenuItem> items, const EngineSettings& settings,
                               const EngineMenuState& state) {
    const auto removed = RemovedPlayerMenuIdList(settings);
    const auto extra = ExtraLineItems(settings.CustomMenuLines());
    const auto engine = EngineMenuItems(settings, state);
    return BuildPlayerMenu(items, settings.RightClickMenuForce(), removed, extra, engine);
}

std::optional<std::uint32_t> EngineMenuCommand(std::uint32_t id) {
    static constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 8> kCommands = {{
        {40006, 141},
        {40007, 143},
        {40008, 142},
        {40009, 144},
        {40012, 135},
        {40013, 136},
        {40014, 137},
        {40015, 138},
    }};
    for (const auto& [item, command] : kCommands)
        if (item == id) return command;
    return std::nullopt;
}

} // namespace vt
