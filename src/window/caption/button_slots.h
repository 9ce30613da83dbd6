#pragma once

// The twelve caption-button picture slots a skin fills: each has a name (empty when the skin gives no
// picture for it) and, when its picture loaded, the picture.

#include "ui/pixel_image.h"
#include "window/caption/buttons_image_list.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace vt {

namespace slot {
constexpr std::size_t kMinNormal = 0;
constexpr std::size_t kMinPressed = 1;
constexpr std::size_t kMaxNormal = 2;
constexpr std::size_t kMaxPressed = 3;
constexpr std::size_t kRestoreNormal = 4;
constexpr std::size_t kRestorePressed = 5;
constexpr std::size_t kCloseNormal = 6;
constexpr std::size_t kClosePressed = 7;
constexpr std::size_t kMinHover = 8;
constexpr std::size_t kMaxHover = 9;
constexpr std::size_t kRestoreHover = 10;
constexpr std::size_t kCloseHover = 11;
constexpr std::size_t kCount = 12;
} // namespace slot

struct ButtonSlot {
    std::string name;
    std::optional<ui::PixelImage> picture;
};

// The built-in image that stands in for a slot without a name: the slot itself for 0 to 7, and for
// the hover slots 8 to 11 the normal picture of their button (2 x slot - 16).
std::size_t BuiltInImageFor(std::size_t slot);

class ButtonSlots {
public:
    ButtonSlot& operator[](std::size_t slot) { return slots_[slot < slot::kCount ? slot : 0]; }
    const ButtonSlot& operator[](std::size_t slot) const { return slots_[slot < slot::kCount ? slot : 0]; }

    // What a button shows for the slot: the slot's own picture when it has a name (an empty picture
    // when that failed to load), the built-in one otherwise.
    ui::PixelImage Serve(std::size_t slot, const ButtonsImageList& builtIn) const;

private:
    std::array<ButtonSlot, slot::kCount> slots_;
};

} // namespace vt
