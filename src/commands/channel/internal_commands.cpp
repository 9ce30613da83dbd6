/*
 * Turns a WM_COMMAND into an enum value through an explicit list, so the gap at 139 gives nothing
 * instead of an unnamed value.
 */
#include "commands/channel/internal_commands.h"

namespace vt {

std::optional<InternalCommand> InternalCommandFor(std::uintptr_t wParam, std::intptr_t lParam) {
    if (lParam != 0) return std::nullopt;
    switch (wParam) {
    case 135:
    case 136:
    case 137:
    case 138:
    case 140:
    case 141:
    case 142:
    case 143:
    case 144:
        return static_cast<InternalCommand>(wParam);
    default:
        return std::nullopt;
    }
}

} // namespace vt
