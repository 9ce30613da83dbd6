#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The movie's own context-menu items: captions with check marks, in the order they were added.
// Captions are the movie's UTF-16 texts; they compare without regard to ASCII case, and operations act
// on the first equal caption.
class CustomMenuItems {
public:
    struct Item {
        std::u16string caption;
        bool checked = false;
        friend bool operator==(const Item&, const Item&) = default;
    };

    // Appends unless an equal caption is there; empty captions are not added.
    void Add(std::u16string_view caption);
    void Remove(std::u16string_view caption);
    void SetChecked(std::u16string_view caption, bool checked);
    // Gives the item oldCaption the caption newCaption (nothing when either is empty or oldCaption is
    // missing).
    void Rename(std::u16string_view oldCaption, std::u16string_view newCaption);
    void Clear() { items_.clear(); }

    std::optional<std::size_t> IndexOf(std::u16string_view caption) const;
    const std::vector<Item>& Items() const { return items_; }

private:
    std::vector<Item> items_;
};

} // namespace vt
