#pragma once

// The block the engine shares with the input hook library and with programs that look for the
// engine: a paging-file mapping named kSharedBlockName + the runtime marker. This file is the one
// description of its layout; the engine writes it, the hook library and the DDE request reader read it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vt {

inline constexpr std::string_view kSharedBlockName = "CorvaneAXRunnerMapping";
// The mapping is created this large, but only the first kSharedBlockViewSize bytes are mapped.
inline constexpr std::uint32_t kSharedBlockMappingSize = 12524;
inline constexpr std::uint32_t kSharedBlockViewSize = 2524;

namespace shared_block {
// 32-bit values, little-endian.
inline constexpr std::size_t kLowLevelKeyboardHook = 0x04;
inline constexpr std::size_t kKeyboardHook = 0x08;
inline constexpr std::size_t kCbtHook = 0x0C;
inline constexpr std::size_t kGetMessageHook = 0x10;
inline constexpr std::size_t kReserved20 = 0x20;
inline constexpr std::size_t kReserved24 = 0x24;
inline constexpr std::size_t kMainWindow = 0x3C;
inline constexpr std::size_t kMainWindowAgain = 0x40;
inline constexpr std::size_t kMainThread = 0x54;
inline constexpr std::size_t kStarting = 0x60; // 1 from before the library is loaded
inline constexpr std::size_t kProcessId = 0x74;
inline constexpr std::size_t kMainThreadAgain = 0x550;
// Bytes.
inline constexpr std::size_t kFlag44 = 0x44;
inline constexpr std::size_t kFlag4C = 0x4C;
inline constexpr std::size_t kFlags4DTo50 = 0x4D; // four bytes, all 0
inline constexpr std::size_t kBlockTaskSwitch = 0x51;
inline constexpr std::size_t kBlockScreenSaver = 0x52;
inline constexpr std::size_t kFlag58 = 0x58;
inline constexpr std::size_t kFlag481 = 0x481;
inline constexpr std::size_t kFlag8C1 = 0x8C1;
inline constexpr std::size_t kBlockSystemKeys = 0x949;
// Two texts the library publishes: a length byte, then up to 255 single-byte characters.
inline constexpr std::size_t kDdeService = 0x280;
inline constexpr std::size_t kDdeTopic = 0x380;
inline constexpr std::size_t kShortStringSize = 256;
// What the engine clears when it stops: the 14 bytes from 0x38 (the two window handles among them).
inline constexpr std::size_t kStopClearStart = 0x38;
inline constexpr std::size_t kStopClearLength = 14;
} // namespace shared_block

// The mapping's name for a runtime marker ("_WDX_RT" or "_WDX_RT" + number).
std::string SharedBlockName(std::string_view runtimeMarker);

// What the engine writes once the hooks are installed. Handles are 32-bit values in the block.
struct SharedBlockValues {
    std::uint32_t lowLevelKeyboardHook = 0;
    std::uint32_t keyboardHook = 0;
    std::uint32_t cbtHook = 0;
    std::uint32_t getMessageHook = 0;
    std::uint32_t mainWindow = 0;
    std::uint32_t mainThreadId = 0;
    std::uint32_t processId = 0;
    bool blockTaskSwitch = false;
    bool blockScreenSaver = false;
    bool blockSystemKeys = false;
};

// The view as it is before the library is loaded: all zero but the starting mark.
void PrepareSharedBlock(std::span<std::uint8_t> view);
// Writes every value of the layout; bytes the layout does not name are left as they are.
void FillSharedBlock(std::span<std::uint8_t> view, const SharedBlockValues& values);
// What the engine clears before it lets go of the view.
void ClearSharedBlockForStop(std::span<std::uint8_t> view);

// A published text: the length byte, then that many characters, never beyond the 256-byte slot or
// the view. A view too short for the slot gives the empty text.
std::string ReadSharedShortString(std::span<const std::uint8_t> view, std::size_t offset);
// Writes a text into a slot (cut to 255 characters); for the library side and for tests.
void WriteSharedShortString(std::span<std::uint8_t> view, std::size_t offset, std::string_view text);

} // namespace vt
