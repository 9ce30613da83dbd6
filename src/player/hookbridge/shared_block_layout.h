#pragma once

// The shared memory block through which the engine and the input hook library talk: its name, its
// sizes and where each value lies in the view. The engine writes most of it; the library publishes the
// two names of its DDE service, which the engine reads for the "dde:" form of "exec".
//
// Portable: the offsets and the short-string reader work on the view's bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vt::shared_block {

// The mapping's name is this prefix followed by the runtime folder's marker ("_WDX_RT" and a number).
inline constexpr std::string_view kMappingNamePrefix = "CorvaneAXRunnerMapping";
// The mapping is created this large; the engine maps (and zeroes) only the view's bytes.
inline constexpr std::size_t kMappingSize = 12524;
inline constexpr std::size_t kViewSize = 2524;

// 32-bit values, little-endian, written by the engine.
inline constexpr std::size_t kLowLevelKeyboardHook = 0x04;
inline constexpr std::size_t kKeyboardHook = 0x08;
inline constexpr std::size_t kCbtHook = 0x0C;
inline constexpr std::size_t kGetMessageHook = 0x10;
inline constexpr std::size_t kZeroValue20 = 0x20;
inline constexpr std::size_t kZeroValue24 = 0x24;
inline constexpr std::size_t kMainWindow = 0x3C;
inline constexpr std::size_t kMainWindowAgain = 0x40;
inline constexpr std::size_t kMainThreadId = 0x54;
inline constexpr std::size_t kStarting = 0x60; // 1, written right after zeroing, before the library loads
inline constexpr std::size_t kProcessId = 0x74;
inline constexpr std::size_t kMainThreadIdAgain = 0x550;

// Bytes written by the engine: fixed values and the three switches (1 when on).
inline constexpr std::size_t kZeroByte44 = 0x44;
inline constexpr std::size_t kOneByte4C = 0x4C;
inline constexpr std::size_t kZeroBytes4D = 0x4D; // 0x4D to 0x50
inline constexpr std::size_t kBlockTaskSwitch = 0x51;
inline constexpr std::size_t kBlockScreenSaver = 0x52;
inline constexpr std::size_t kZeroByte58 = 0x58;
inline constexpr std::size_t kOneByte481 = 0x481;
inline constexpr std::size_t kOneByte8C1 = 0x8C1;
inline constexpr std::size_t kBlockSystemKeys = 0x949;

// When the engine lets go of the block it zeroes the two values at 0x20 and 0x24 and these 14 bytes.
inline constexpr std::size_t kReleasedRange = 0x38;
inline constexpr std::size_t kReleasedRangeSize = 14;

// Short strings written by the library: a length byte, then up to 255 single-byte characters.
inline constexpr std::size_t kDdeServiceName = 0x280; // 640
inline constexpr std::size_t kDdeTopicName = 0x380;   // 896
inline constexpr std::size_t kShortStringMaxLength = 255;

// The full name of the mapping for a runtime folder marker.
inline std::string MappingName(std::string_view runtimeMarkerName) {
    return std::string(kMappingNamePrefix) + std::string(runtimeMarkerName);
}

// The short string at offset of view; empty when the view is too short for the string's length byte.
// A length running past the view is cut at the view's end.
inline std::string ReadShortString(std::span<const std::uint8_t> view, std::size_t offset) {
    if (offset >= view.size()) return {};
    const std::size_t length = view[offset];
    const std::size_t available = view.size() - offset - 1;
    const auto* first = reinterpret_cast<const char*>(view.data() + offset + 1);
    return std::string(first, length < available ? length : available);
}

// Writes text as a short string at offset (cut to 255 characters and to what the view holds).
inline void WriteShortString(std::span<std::uint8_t> view, std::size_t offset, std::string_view text) {
    if (offset >= view.size()) return;
    std::size_t length = text.size() < kShortStringMaxLength ? text.size() : kShortStringMaxLength;
    if (length > view.size() - offset - 1) length = view.size() - offset - 1;
    view[offset] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i) view[offset + 1 + i] = static_cast<std::uint8_t>(text[i]);
}

} // namespace vt::shared_block
