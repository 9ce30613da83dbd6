#pragma once

// What the stand-in hook library blocks, from the flags the engine writes into the shared block.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace standin {

struct BlockFlags {
    bool taskSwitch = false;
    bool screenSaver = false;
    bool systemKeys = false;
};

// The flags of a shared block view (all off for a view too short to hold them).
BlockFlags ReadBlockFlags(std::span<const std::uint8_t> view);

// Whether a key going down is kept from the system: the task-switching and start-menu keys while
// task switching or system keys are blocked.
bool BlocksKey(unsigned virtualKey, bool altDown, bool controlDown, const BlockFlags& flags);

// Whether a system command is refused: the screen saver and the task list, each when blocked.
bool BlocksSystemCommand(unsigned command, const BlockFlags& flags);

// The engine names the block after its runtime folder: "Wdx_Rt" gives "_WDX_RT", "Wdx_Rt12" gives
// "_WDX_RT12". The library lives in that folder, so its own folder's name tells it the block's name.
// Empty for a folder that is no runtime folder.
std::string RuntimeMarkerFromFolder(std::string_view folderName);

} // namespace standin
