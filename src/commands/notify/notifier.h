#pragma once

#include "base/geometry.h"
#include "commands/command_state.h"
#include "commands/movie_variables.h"
#include "commands/notify/engine_key.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace vt {

// Tells the movie what happens to its window, through the variables and keys it subscribed to with
// the notification commands (CommandState). A variable is written only when its name is set, a key
// sent only when its code is not 0. Where an action is passed, the notice brackets it: the order of
// variables, key-down, the action and key-up is what the movie sees. The player's errors while a
// variable is written are swallowed: a notice never stops the action it announces.
class Notifier {
public:
    Notifier(const CommandState& subscriptions, MovieVariables& variables, EngineKeys& keys)
        : subscriptions_(subscriptions), variables_(variables), keys_(keys) {}

    // A tick of a window drag that has started moving (after the window moved): drag variable "1",
    // key-down.
    void DragStep();
    // The drag ended with the mouse button's release: drag variable "0", key-up.
    void DragEnded();

    // The player area takes a new size: width and height in twips into their variables, key-down,
    // resize, key-up.
    void Resize(Size twips, const std::function<void()>& resize);

    // The docking edge changes to `edge`: key-down, dock variable, dock, key-up.
    void Dock(std::int32_t edge, const std::function<void()>& dock);

    // A movement step moves the window by (dx, dy): the horizontal and vertical variables, key-down,
    // move, key-up.
    void Move(std::int32_t dx, std::int32_t dy, const std::function<void()>& move);

    // A custom item (or one the engine added to the player's menu) was chosen: only while a menu
    // key is set, the menu variable gets the caption, then key-down and key-up.
    void MenuChoice(std::u16string_view caption);

    // The context menu is about to open. With a menu key and no menu variable the menu stays shut
    // and the key is pressed and released instead: true then, and the caller shows nothing.
    bool MenuOpenTakenByKey();

private:
    void Write(std::u16string_view name, std::u16string_view value);
    void Key(KeyMessage message, std::int32_t key);

    const CommandState& subscriptions_;
    MovieVariables& variables_;
    EngineKeys& keys_;
};

} // namespace vt
