#include "player/movement/movement_modes.h"

namespace vt {

MovementModes::MovementModes(HWND window, CommandState& commands, const PlayerSlot& player)
    : window_(window), commands_(commands), player_(player) {}

void MovementModes::RecordDesktopBounds() {
    // Not built yet: the movement modes.
}

void MovementModes::MovementStep() {
    // Not built yet: the movement modes; the window stays where it is.
}

} // namespace vt
