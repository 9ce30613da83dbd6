#pragma once

#include "base/stream.h"
#include "window/caption/button_slots.h"
#include "window/skin/form_edge.h"

#include <string_view>

namespace vt {

// Loads a skin from the stream's position by its file's lower-case extension: ".bsc" is a border
// scheme for the border; ".bsk" is a skin whose scheme goes to the border and whose button entries
// fill the slots; any other extension does nothing. Throws what the readers throw
// (SchemeFormatError, StreamError); a failing scheme leaves the border as LoadScheme does.
void LoadSkin(TRVMFormEdge& edge, ButtonSlots& slots, Stream& stream, std::string_view extension);

} // namespace vt
