#pragma once

// Filling the caption-button slots from a skin: from the entries of a ".bsk", or, beside a ".bsc",
// from the session's button items.

#include "base/stream.h"
#include "window/caption/button_slots.h"
#include "window/skin/skin_file.h"

#include <array>
#include <memory>
#include <string>

namespace vt {

// An entry with a class name names its slot after the class and gives it the picture loaded from its
// data, or no picture when that fails; an entry without a name leaves its slot as it was.
void ApplySkinButtonEntries(const std::array<SkinButtonEntry, kSkinButtonEntries>& entries,
                            ButtonSlots& slots);

// Each slot with a name takes its name and the picture its item holds (a class name, then the
// picture file); a slot whose item is missing or unreadable has no picture.
void LoadButtonItems(const std::array<std::string, slot::kCount>& names,
                     const std::array<std::unique_ptr<MemoryStream>, slot::kCount>& items,
                     ButtonSlots& slots);

} // namespace vt
