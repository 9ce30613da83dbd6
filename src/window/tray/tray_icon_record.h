#pragma once

#include "commands/balloon.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// What the main window's notification-area icon is made of: the shell's icon record without its
// window and icon handles, which the Win32 side adds.
struct TrayIconRecord {
    static constexpr std::uint32_t kIconId = 100;
    static constexpr std::uint32_t kCallbackMessage = 0x0400 + 30; // WM_USER + 30

    // The shell's flags of the members that count.
    static constexpr std::uint32_t kMessageFlag = 0x01; // NIF_MESSAGE
    static constexpr std::uint32_t kIconFlag = 0x02;    // NIF_ICON
    static constexpr std::uint32_t kTipFlag = 0x04;     // NIF_TIP
    static constexpr std::uint32_t kInfoFlag = 0x10;    // NIF_INFO

    // The record's text fields hold this many characters before their end.
    static constexpr std::size_t kMaxTip = 127;
    static constexpr std::size_t kMaxInfo = 255;
    static constexpr std::size_t kMaxInfoTitle = 63;

    std::uint32_t flags = kMessageFlag | kIconFlag | kTipFlag;
    std::u16string tip;
    std::u16string info;
    std::u16string infoTitle;
    std::uint32_t timeoutMs = 0;
    std::uint32_t infoFlags = 0;
    friend bool operator==(const TrayIconRecord&, const TrayIconRecord&) = default;
};

// The record the icon is added with: message, icon and tip, the tip being the executable's base name.
TrayIconRecord TrayIconRecordFor(std::u16string_view baseName);

// The record a balloon modifies the icon with: only the balloon's members count; its texts are cut to
// what the record holds.
void ApplyBalloon(TrayIconRecord& record, const BalloonRecord& balloon);

} // namespace vt
