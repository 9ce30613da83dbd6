#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// What the tray icon's notification record gets for a balloon.
struct BalloonRecord {
    static constexpr std::uint32_t kInfoFlag = 0x10;    // NIF_INFO
    static constexpr std::uint32_t kNoSoundFlag = 0x10; // NIIF_NOSOUND
    static constexpr std::size_t kMaxText = 255;
    static constexpr std::size_t kMaxTitle = 63;

    std::uint32_t flags = kInfoFlag;
    std::uint32_t timeoutMs = 10000;
    std::uint32_t infoFlags = 1;
    std::u16string text;  // at most kMaxText UTF-16 units
    std::u16string title; // at most kMaxTitle UTF-16 units
    friend bool operator==(const BalloonRecord&, const BalloonRecord&) = default;
};

// From the items text,title,icon,sound: the icon kind "none", "info", "warning" or "error" (any
// other is "info"); a sound item "false" silences the balloon. Kinds compare lower-cased. Texts are cut
// to their limits, never in the middle of a character.
BalloonRecord MakeBalloonRecord(std::u16string_view args);

} // namespace vt
