#include "player/intercept/player_menu.h"

#include <algorithm>
#include <array>

namespace vt {

namespace {

constexpr std::size_t kCaptionLimit = 127;
constexpr std::size_t kRemovedIdSlots = 101;

// The lines of a multi-line text: CR LF, LF or CR end a line; a final line break opens no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, stop - start));
        start = stop + (text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

MenuAddition Separator() {
    return {true, 0, {}, false};
}

std::string Caption(std::string text) {
    if (text.size() > kCaptionLimit) text.resize(kCaptionLimit);
    return text;
}

} // namespace

std::vector<MenuAddition> ExtraLineItems(std::string_view customMenuLines) {
    std::vector<MenuAddition> items;
    const auto lines = SplitLines(customMenuLines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (kFirstExtraLineId + i > kLastExtraLineId) break;
        if (i > 0 && lines[i] == lines[i - 1]) continue;
        const auto id = static_cast<std::uint32_t>(kFirstExtraLineId + i);
        if (lines[i].empty())
            items.push_back({true, id, {}, false});
        else
            items.push_back({false, id, Caption(std::string(lines[i])), false});
    }
    return items;
}

std::optional<std::string> ExtraLineCaption(std::string_view customMenuLines, std::uint32_t id) {
    if (!IsExtraLineId(id)) return std::nullopt;
    const auto lines = SplitLines(customMenuLines);
    const std::size_t index = id - kFirstExtraLineId;
    if (index >= lines.size()) return std::nullopt;
    return std::string(lines[index]);
}

std::vector<MenuAddition> EngineMenuItems(const EngineSettings& settings, const EngineMenuState& state) {
    const auto menu = settings.MenuItems();
    const struct {
        std::int32_t enabled;
        std::string caption;
        std::uint32_t id;
        bool checked;
    } rows[] = {
        {settings.MenuSwitches(3), menu.SetupCaption(), 40007, false},
        {menu.AlwaysOnTopSwitch(), menu.AlwaysOnTopCaption(), 40012, state.alwaysOnTop == 1},
        {menu.SoundSwitch(), menu.SoundCaption(), 40013, state.mute == 0},
        {menu.AudioSwitch(), menu.AudioCaption(), 40015, state.audioMute == 0},
        {menu.StartupSwitch(), menu.StartupCaption(), 40014, state.windowsStartup == 1},
        {settings.MenuSwitches(1), menu.MinimizeCaption(), 40008, false},
        {settings.MenuSwitches(2),
         state.maximizedOrFullScreen ? menu.RestoreCaption() : menu.MaximizeCaption(), 40009, false},
        {settings.MenuSwitches(0), menu.CloseCaption(), 40006, false},
    };
    std::vector<MenuAddition> items;
    for (const auto& row : rows)
        if (row.enabled != 0) items.push_back({false, row.id, Caption(row.caption), row.checked});
    return items;
}

PlayerMenuPlan BuildPlayerMenu(std::span<const PlayerMenuItem> items, std::int32_t force,
                               std::span<const std::int32_t> removedIds,
                               std::span<const MenuAddition> extraLines,
                               std::span<const MenuAddition> engineItems) {
    // The menu as it will read, each entry either one of the player's items or an addition.
    struct Entry {
        bool separator;
        std::optional<std::size_t> original;
        const MenuAddition* addition;
    };
    std::vector<Entry> entries;
    if (force != 0) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const PlayerMenuItem& item = items[i];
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
    for (const Entry& entry : entries) {
        if (entry.separator && (shown.empty() || shown.back().separator)) continue;
        shown.push_back(entry);
    }
    if (!shown.empty() && shown.back().separator) shown.pop_back();

    PlayerMenuPlan plan;
    std::vector<bool> kept(items.size(), false);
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

std::vector<std::int32_t> RemovedPlayerMenuIdList(const EngineSettings& settings) {
    const std::int32_t count = settings.RemovedPlayerMenuCount();
    const std::size_t n =
        count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count), kRemovedIdSlots);
    std::vector<std::int32_t> ids;
    ids.reserve(n);
    for (std::size_t i = 0; i < n; ++i) ids.push_back(settings.RemovedPlayerMenuIds(i));
    return ids;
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
