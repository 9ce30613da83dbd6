/*
 * Derives names from an executable's path by plain text work, without touching the disk. The two
 * name rules differ: "setup.exe.exe" gives "setup" for the tip and shortcut, but "setup.exe" for
 * the start-up value.
 */
#include "window/tray/executable_names.h"

#include <algorithm>

namespace vt {
namespace {

std::u16string_view FileNameOf(std::u16string_view path) {
    // The colon covers a drive without a slash: "C:Game.exe" gives "Game.exe".
    const std::size_t slash = path.find_last_of(u"\\/:");
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace

std::u16string ExecutableBaseName(std::u16string_view executablePath) {
    const std::u16string_view name = FileNameOf(executablePath);
    constexpr std::u16string_view kExe = u".exe";
    // Only the name's letters are lowered, so kExe must stay in lower case.
    const auto found = std::search(name.begin(), name.end(), kExe.begin(), kExe.end(),
                                   [](char16_t a, char16_t b) { return AsciiLower(a) == b; });
    if (found == name.end()) return {};
    return std::u16string(name.begin(), found);
}

std::u16string DesktopShortcutPath(std::u16string_view desktopFolder, std::u16string_view baseName) {
    std::u16string path(desktopFolder);
    path += u'\\';
    path += baseName;
    path += u".lnk";
    return path;
}

RunAtStartupEntry RunAtStartupEntryFor(std::u16string_view lowerCasedPath) {
    const std::u16string_view name = FileNameOf(lowerCasedPath);
    const std::size_t dot = name.find_last_of(u'.');
    RunAtStartupEntry entry;
    entry.valueName = std::u16string(dot == std::u16string_view::npos ? name : name.substr(0, dot));
    // The quotes keep a path with spaces together as one program name in the command line.
    entry.data = u"\"" + std::u16string(lowerCasedPath) + u"\"";
    return entry;
}

} // namespace vt
