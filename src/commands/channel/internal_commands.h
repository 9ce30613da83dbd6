#pragma once

#include <cstdint>
#include <optional>

namespace vt {

// The command numbers the engine posts to its own main window with WM_COMMAND and lParam 0 (the
// dispatcher's "minimize", the player window's hook), each standing for a menu action.
enum class InternalCommand : std::uint32_t {
    AlwaysOnTop = 135,
    Sound = 136,
    WindowsStartup = 137,
    Midi = 138,
    Restore = 140,
    Close = 141,
    Minimize = 142,
    Setup = 143,
    Maximize = 144,
};

// The internal command a WM_COMMAND carries. A number outside the table, or any number with a
// non-zero lParam (a control's notification), is none and takes the normal menu path.
std::optional<InternalCommand> InternalCommandFor(std::uintptr_t wParam, std::intptr_t lParam);

} // namespace vt
