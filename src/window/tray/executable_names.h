#pragma once

#include <string>
#include <string_view>

namespace vt {

// The names the desktop ties to the running executable, from its full path.

// The file name without its folder, cut before the first ".exe" (found without regard to case; the
// letters keep their case): "C:\Games\Game.EXE" gives "Game". A name without ".exe" gives "". This is
// the tray icon's tip and the desktop shortcut's name.
std::u16string ExecutableBaseName(std::u16string_view executablePath);

// The desktop shortcut: desktop folder + "\" + base name + ".lnk".
std::u16string DesktopShortcutPath(std::u16string_view desktopFolder, std::u16string_view baseName);

// The entry that starts the executable with Windows, from the lower-cased full path: the value is
// named after the file without folder and extension, and holds the path in double quotes.
struct RunAtStartupEntry {
    std::u16string valueName;
    std::u16string data;
    friend bool operator==(const RunAtStartupEntry&, const RunAtStartupEntry&) = default;
};
RunAtStartupEntry RunAtStartupEntryFor(std::u16string_view lowerCasedPath);

// The key of the start-up entries below the current user's root.
inline constexpr std::u16string_view kRunKeyPath = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

} // namespace vt
