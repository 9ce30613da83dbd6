#pragma once

#include <cstdint>

namespace vt {

// The system families the start-up tells apart, from the version the system reports.
struct OsFlags {
    bool Windows95 = false;
    bool Windows98 = false;
    bool WindowsME = false;
    bool WindowsNT4 = false;
    bool Windows2000XP = false;
};

// ntFamily: the platform is the NT family (else the 9x family).
OsFlags DetectOsFlags(bool ntFamily, std::uint32_t major, std::uint32_t minor);

// Windows 95 and NT 4 know no monitors: the whole screen is used instead of a chosen one.
inline bool UsesWholeScreen(const OsFlags& flags) {
    return flags.Windows95 || flags.WindowsNT4;
}

// The NT family is every system outside the 9x family.
inline bool NtFamily(const OsFlags& flags) {
    return !flags.Windows95 && !flags.Windows98 && !flags.WindowsME;
}

// Layered windows need system version 5 or later and a screen of at least 15 bits per pixel.
bool LayeredAvailable(std::uint32_t major, int bitsPerPixel);

} // namespace vt
