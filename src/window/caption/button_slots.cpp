#include "window/caption/button_slots.h"

namespace vt {

std::size_t BuiltInImageFor(std::size_t slotNumber) {
    // Hover slot 9 gives 2 x 9 - 16 = 2, the normal maximize picture.
    return slotNumber < slot::kMinHover ? slotNumber : 2 * slotNumber - 16;
}

ui::PixelImage ButtonSlots::Serve(std::size_t slotNumber, const ButtonsImageList& builtIn) const {
    if (slotNumber >= slot::kCount) return {};
    const ButtonSlot& s = slots_[slotNumber];
    if (!s.name.empty()) return s.picture.value_or(ui::PixelImage{});
    return builtIn.Image(BuiltInImageFor(slotNumber));
}

} // namespace vt
