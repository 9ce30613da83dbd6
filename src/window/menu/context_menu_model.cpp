/*
 * Computes the right-click menu as plain data, without touching a window or the player. The
 * overload that takes settings and state gathers them into ContextMenuInputs and calls the other
 * one, which either decides that just a key is sent or lets a MenuBuilder append the groups in
 * order. Each group looks at what is already in the list to decide on its leading separator, so
 * the order of the Add calls shapes the result.
 */
#include "window/menu/context_menu_model.h"

#include "window/menu/left_out_numbers.h"

#include <algorithm>

namespace vt {
namespace {

// A menu item whose caption is this text is a separator.
constexpr std::u16string_view kSeparatorCaption = u"-";

// The separator also carries the "-" caption, because AddExtraLines finds repeated separators by
// comparing captions.
ContextMenuEntry Separator() {
    ContextMenuEntry entry;
    entry.separator = true;
    entry.caption.assign(1, kSeparatorCaption.front());
    return entry;
}

ContextMenuEntry Item(std::u16string caption, ContextMenuAction action, bool checked = false,
                      bool enabled = true) {
    ContextMenuEntry entry;
    entry.caption = std::move(caption);
    entry.action = action;
    entry.checked = checked;
    entry.enabled = enabled;
    return entry;
}

char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Case is ignored for ASCII letters alone, so "HIGH" matches "High". Texts of different length
// differ, and an empty quality matches none of the items.
bool SameWord(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
}

// Good for one Build, which moves the finished list out. The inputs are held by reference and must
// live until then.
class MenuBuilder {
public:
    explicit MenuBuilder(const ContextMenuInputs& inputs) : in_(inputs) {}

    std::vector<ContextMenuEntry> Build() {
        if (in_.showPlayerItems) AddPlayerItems();
        // Taken from the list and not from showPlayerItems: when every player item is left out,
        // the custom items must start the menu without a separator.
        const bool playerItemsAdded = !items_.empty();
        AddCustomItems(playerItemsAdded);
        AddExtraLines();
        AddBuiltIns();
        return std::move(items_);
    }

private:
    bool LeftOut(std::int32_t number) const {
        return std::find(in_.leftOutNumbers.begin(), in_.leftOutNumbers.end(), number) !=
               in_.leftOutNumbers.end();
    }

    // One group of the player's items: those not left out, after a separator when the menu already
    // has something.
    void AddGroup(std::vector<std::pair<std::int32_t, ContextMenuEntry>> group) {
        // The separator waits for the first entry that stays, so a group left out as a whole
        // leaves no stray line. With 20039 and 20043 both left out, Play and Loop vanish and the
        // menu goes from Quality to one separator and Rewind.
        bool first = true;
        for (auto& [number, entry] : group) {
            if (LeftOut(number)) continue;
            if (first && !items_.empty()) items_.push_back(Separator());
            first = false;
            items_.push_back(std::move(entry));
        }
    }

    void AddPlayerItems() {
        // Zoom Out is enabled once the zoom-in steps outnumber the zoom-out steps since the start
        // or the last 100%.
        AddGroup({
            {kZoomInNumber, Item(u"Zoom In", ContextMenuAction::ZoomIn)},
            {kZoomOutNumber, Item(u"Zoom Out", ContextMenuAction::ZoomOut, false, in_.zoom.steps > 0)},
            {kZoom100Number, Item(u"100%", ContextMenuAction::Zoom100, in_.zoom.at100)},
        });
        // The parent has no action of its own, and its one number removes the whole submenu. A
        // quality other than these three words leaves all of them unchecked.
        ContextMenuEntry quality = Item(u"Quality", ContextMenuAction::None);
        quality.submenu = {
            Item(u"Low", ContextMenuAction::QualityLow, SameWord(in_.quality2, u"Low")),
            Item(u"Medium", ContextMenuAction::QualityMedium, SameWord(in_.quality2, u"Medium")),
            Item(u"High", ContextMenuAction::QualityHigh, SameWord(in_.quality2, u"High")),
        };
        AddGroup({{kQualityNumber, std::move(quality)}});
        AddGroup({
            {kPlayNumber, Item(u"Play", ContextMenuAction::Play)},
            {kLoopNumber, Item(u"Loop", ContextMenuAction::Loop, in_.loop)},
        });
        AddGroup({
            {kRewindNumber, Item(u"Rewind", ContextMenuAction::Rewind)},
            {kForwardNumber, Item(u"Forward", ContextMenuAction::Forward)},
            {kBackNumber, Item(u"Back", ContextMenuAction::Back)},
        });
    }

    void AddCustomItems(bool playerItemsAdded) {
        if (in_.customItems.empty()) return;
        if (playerItemsAdded) items_.push_back(Separator());
        // A caption of "-" is a separator, as it is for every item of the menu.
        for (const CustomMenuEntry& custom : in_.customItems)
            items_.push_back(custom.caption == kSeparatorCaption
                                 ? Separator()
                                 : Item(custom.caption, ContextMenuAction::CustomItem, custom.checked));
    }

    // An empty line reads as a separator, and a line that repeats the caption just before it is left
    // out; the group's own separator counts, so runs of separators collapse into one.
    void AddExtraLines() {
        if (in_.extraLines.empty()) return;
        if (!items_.empty()) items_.push_back(Separator());
        for (const std::u16string& line : in_.extraLines) {
            // After an existing group, the lines "A", "A", "", "-", "B" give separator, A,
            // separator, B: the second A repeats its neighbour, and "-" repeats the separator made
            // from the empty line. Equal captions further apart both stay.
            const std::u16string_view caption = line.empty() ? kSeparatorCaption : std::u16string_view(line);
            if (!items_.empty() && items_.back().caption == caption) continue;
            if (caption == kSeparatorCaption)
                items_.push_back(Separator());
            else
                items_.push_back(Item(std::u16string(caption), ContextMenuAction::CustomItem));
        }
    }

    void AddBuiltIns() {
        bool first = true;
        for (const BuiltInMenuEntry& builtIn : in_.builtIns) {
            // Any switch value other than 1 hides the item, and a hidden item does not use up the
            // group's separator.
            if (builtIn.switchValue != 1) continue;
            // Extra lines that end with a separator lend it to this group: two in a row would show
            // as a doubled line.
            if (first && !items_.empty() && !items_.back().separator) items_.push_back(Separator());
            first = false;
            ContextMenuEntry entry =
                Item(in_.captionText ? in_.captionText(builtIn.caption) : std::u16string(),
                     ContextMenuAction::BuiltIn, builtIn.checked);
            entry.builtIn = builtIn.item;
            // Setup is disabled while its dialog shows; the other built-in items stay enabled.
            if (builtIn.item == BuiltInMenuItem::Setup) entry.enabled = !in_.setupVisible;
            items_.push_back(std::move(entry));
        }
    }

    const ContextMenuInputs& in_;
    std::vector<ContextMenuEntry> items_;
};

} // namespace

ContextMenuPlan BuildContextMenu(const ContextMenuInputs& inputs) {
    ContextMenuPlan plan;
    // Both conditions count. Key 65 with an empty variable name gives a plan with no items; the
    // same key with a variable name, or key 0, gives a menu.
    if (inputs.menuNotificationKey != 0 && inputs.menuNotificationVarEmpty) {
        plan.sendKeyOnly = true;
        return plan;
    }
    plan.items = MenuBuilder(inputs).Build();
    return plan;
}

ContextMenuPlan BuildContextMenu(const EngineSettings& settings, const ContextMenuState& state,
                                 const std::function<std::u16string(std::string_view)>& captionText) {
    // The inputs hold spans over leftOut, extraLines and builtIns, so these locals must stay alive
    // and unchanged until the final call returns. The custom items are viewed in the caller's
    // state in the same way. The returned plan owns its texts and depends on none of them.
    const std::vector<std::int32_t> leftOut = RemovedPlayerMenuIdList(settings);
    const std::string storedLines = settings.CustomMenuLines();
    std::vector<std::u16string> extraLines;
    // Without a converter each line becomes empty and therefore reads as a separator.
    for (std::string_view line : MenuLines(storedLines))
        extraLines.push_back(captionText ? captionText(line) : std::u16string());
    const auto builtIns = BuiltInMenuEntries(settings, state.marks);

    ContextMenuInputs inputs;
    inputs.showPlayerItems = state.displayRight == 1;
    inputs.leftOutNumbers = leftOut;
    inputs.zoom = state.zoom;
    inputs.quality2 = state.quality2;
    inputs.loop = state.loop;
    inputs.customItems = state.customItems;
    inputs.extraLines = extraLines;
    inputs.builtIns = builtIns;
    inputs.captionText = captionText;
    inputs.setupVisible = state.setupVisible;
    inputs.menuNotificationKey = state.menuNotificationKey;
    inputs.menuNotificationVarEmpty = state.menuNotificationVarEmpty;
    return BuildContextMenu(inputs);
}

} // namespace vt
