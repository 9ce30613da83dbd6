/*
 * Holds the blocking decisions apart from any system call: the block's bytes become flags, and the
 * key and command tests take those flags and the key states as plain arguments. A further function
 * turns a folder name into the marker that names the block.
 */
#include "standin/hooklib/hook_rules.h"

#include "player/hookbridge/shared_block_layout.h"

namespace standin {

namespace {
constexpr unsigned kTab = 0x09;
constexpr unsigned kEscape = 0x1B;
constexpr unsigned kLeftWin = 0x5B;
constexpr unsigned kRightWin = 0x5C;
constexpr unsigned kScTaskList = 0xF130;
constexpr unsigned kScScreenSave = 0xF140;
} // namespace

BlockFlags ReadBlockFlags(std::span<const std::uint8_t> view) {
    if (view.size() < vt::shared_block::kViewSize) return {};
    namespace sb = vt::shared_block;
    return {view[sb::kBlockTaskSwitch] != 0, view[sb::kBlockScreenSaver] != 0,
            view[sb::kBlockSystemKeys] != 0};
}

bool BlocksKey(unsigned virtualKey, bool altDown, bool controlDown, const BlockFlags& flags) {
    // Either flag blocks the same set of keys; screenSaver plays no part here.
    if (!flags.taskSwitch && !flags.systemKeys) return false;
    switch (virtualKey) {
    case kTab:
        return altDown;
    case kEscape:
        // Alt+Escape switches windows and Ctrl+Escape opens the Start menu; Escape alone passes.
        return altDown || controlDown;
    case kLeftWin:
    case kRightWin:
        return true;
    default:
        return false;
    }
}

bool BlocksSystemCommand(unsigned command, const BlockFlags& flags) {
    // Windows uses the low four bits itself, so 0xF142 still counts as 0xF140.
    const unsigned which = command & 0xFFF0u;
    return (which == kScScreenSave && flags.screenSaver) || (which == kScTaskList && flags.taskSwitch);
}

std::string RuntimeMarkerFromFolder(std::string_view folderName) {
    static constexpr std::string_view kFolder = "WDX_RT";
    if (folderName.size() < kFolder.size()) return {};
    std::string marker = "_";
    for (std::size_t i = 0; i < folderName.size(); ++i) {
        char c = folderName[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // The first six characters must match the folder name and the rest must be digits:
        // "Wdx_Rt1a" fails at its last character.
        if (i < kFolder.size() ? c != kFolder[i] : (c < '0' || c > '9')) return {};
        marker += c;
    }
    return marker;
}

} // namespace standin
