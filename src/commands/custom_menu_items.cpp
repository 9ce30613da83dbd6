/*
 * Keeps the items in a plain vector and finds them by a linear, case-blind caption search; every
 * edit goes through IndexOf, and an unknown caption leaves the list unchanged.
 */
#include "commands/custom_menu_items.h"

#include "commands/command_text.h"

namespace vt {

std::optional<std::size_t> CustomMenuItems::IndexOf(std::u16string_view caption) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (EqualsIgnoreCase(items_[i].caption, caption)) return i;
    return std::nullopt;
}

void CustomMenuItems::Add(std::u16string_view caption) {
    if (caption.empty() || IndexOf(caption)) return;
    items_.push_back({std::u16string(caption), false});
}

void CustomMenuItems::Remove(std::u16string_view caption) {
    // Later items move down one place, so indexes obtained earlier from IndexOf no longer hold.
    if (auto index = IndexOf(caption)) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*index));
}

void CustomMenuItems::SetChecked(std::u16string_view caption, bool checked) {
    if (auto index = IndexOf(caption)) items_[*index].checked = checked;
}

void CustomMenuItems::Rename(std::u16string_view oldCaption, std::u16string_view newCaption) {
    if (oldCaption.empty() || newCaption.empty()) return;
    // Only the caption is replaced; the item keeps its place and check mark.
    if (auto index = IndexOf(oldCaption)) items_[*index].caption = newCaption;
}

} // namespace vt
