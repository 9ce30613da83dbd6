/*
 * Derives family flags and layered-window support from plain version numbers, without asking the
 * system itself.
 */
#include "engine/os_version.h"

namespace vt {

OsFlags DetectOsFlags(bool ntFamily, std::uint32_t major, std::uint32_t minor) {
    // All flags stay false for later systems, such as NT version 6.2.
    OsFlags flags;
    if (ntFamily) {
        flags.WindowsNT4 = major == 4;
        flags.Windows2000XP = major == 5;
    } else if (major == 4) {
        flags.Windows95 = minor < 10;
        flags.Windows98 = minor >= 10 && minor < 90;
        flags.WindowsME = minor >= 90;
    }
    return flags;
}

bool LayeredAvailable(std::uint32_t major, int bitsPerPixel) {
    return major >= 5 && bitsPerPixel >= 15;
}

} // namespace vt
