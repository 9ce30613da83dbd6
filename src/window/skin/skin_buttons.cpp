/*
 * Fills the caption-button slots by index from skin entries or from separate item streams. In both
 * cases a slot without a name is skipped untouched, while a named one loses its old picture before
 * a new one is loaded.
 */
#include "window/skin/skin_buttons.h"

#include "window/skin/button_stream.h"

namespace vt {

void ApplySkinButtonEntries(const std::array<SkinButtonEntry, kSkinButtonEntries>& entries,
                            ButtonSlots& slots) {
    // The loop uses one index for both arrays, so their lengths must agree.
    static_assert(kSkinButtonEntries == slot::kCount);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SkinButtonEntry& entry = entries[i];
        if (entry.className.empty()) continue;
        slots[i].name = entry.className;
        slots[i].picture.reset();
        if (!entry.readFailed) slots[i].picture = LoadButtonPicture(entry.className, entry.data);
    }
}

void LoadButtonItems(const std::array<std::string, slot::kCount>& names,
                     const std::array<std::unique_ptr<MemoryStream>, slot::kCount>& items,
                     ButtonSlots& slots) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        slots[i].name = names[i];
        slots[i].picture.reset();
        if (!items[i]) continue;
        try {
            const ButtonStreamContent content = ReadButtonStream(*items[i]);
            slots[i].picture = LoadButtonPicture(content.className, content.data);
        } catch (const StreamError&) {
            // An unreadable item leaves its slot without a picture.
        }
    }
}

} // namespace vt
