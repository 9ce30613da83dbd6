#pragma once

#include "commands/programs/dde_request.h"

#include <string_view>

namespace vt {

// The names the input hook library has published in the shared block of the runtime folder with this
// marker; empty names when the block does not exist (no hook library runs).
DdeNames ReadPublishedDdeNames(std::string_view runtimeMarkerName);

} // namespace vt
