/*
 * Connects the free movement functions to the real window, commands and player. The methods pass
 * on one shared state_, so drags and timer steps see each other's changes.
 */
#include "player/movement/movement_modes.h"

#include "player/movement/movement_step.h"

namespace vt {

MovementModes::MovementModes(HWND window, CommandState& commands, const PlayerSlot& player)
    : commands_(commands), variables_(player), keys_(window), notifier_(commands, variables_, keys_),
      desktop_(window) {}

void MovementModes::RecordDesktopBounds() {
    // The vt:: prefix selects the free function, not this method.
    vt::RecordDesktopBounds(state_, VirtualScreenBounds());
}

void MovementModes::MovementStep() {
    vt::MovementStep({commands_, state_, desktop_, random_, notifier_});
}

void MovementModes::DragStep(std::int32_t dx, std::int32_t dy) {
    RecordDragStep(state_, dx, dy);
}

void MovementModes::DragEnded() {
    EndDrag(state_, commands_);
}

} // namespace vt
