/*
 * Replaces a macro such as "mydoc%", and whatever stands before it in a path, by the folder it
 * names. ExpandPathMacros first decodes an escaped macro if the player version calls for it, then
 * searches the table and gets the folder from Folder, which asks the folder source and keeps the
 * two shell folders through CachedShellFolder. A mutex guards those two strings and the player
 * version is atomic, since calls may come from several threads.
 */
#include "commands/path_macros.h"

#include "commands/command_text.h"
#include "commands/underscore_escapes.h"

#include <algorithm>

namespace vt {

namespace {

// Expansion joins the folder to a rest that starts with a backslash, so a separator left here
// would be doubled.
std::string WithoutTrailingSeparator(std::string path) {
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

} // namespace

std::string PathMacros::CachedShellFolder(std::string& cache, std::string (MacroFolderSource::*ask)()) {
    {
        std::lock_guard lock(cacheLock_);
        if (!cache.empty()) return cache;
    }
    // Asked outside the lock: the system call may be slow, and two threads asking at once is harmless.
    std::string folder = (folders_.*ask)();
    std::lock_guard lock(cacheLock_);
    // Another thread may have filled the cache during the unlocked call; its answer is then kept.
    if (cache.empty()) cache = folder;
    return folder;
}

std::string PathMacros::Folder(PathMacro macro) {
    switch (macro) {
    case PathMacro::Local: {
        std::string exe = folders_.ExecutablePath();
        // "C:\Apps\show.exe" gives "C:\Apps"; a path without a separator gives an empty folder.
        std::size_t cut = exe.find_last_of("\\/");
        return cut == std::string::npos ? std::string() : exe.substr(0, cut);
    }
    case PathMacro::MyDoc:
        return CachedShellFolder(documents_, &MacroFolderSource::DocumentsFolder);
    case PathMacro::MyAppData:
        return CachedShellFolder(appData_, &MacroFolderSource::AppDataFolder);
    case PathMacro::MySol: {
        // Without the application-data folder the suffix alone would name a folder on the current drive.
        std::string appData = CachedShellFolder(appData_, &MacroFolderSource::AppDataFolder);
        return appData.empty() ? std::string() : appData + std::string(kSharedObjectSuffix);
    }
    case PathMacro::WTemp:
        return WithoutTrailingSeparator(folders_.RuntimeFolder());
    case PathMacro::CdRom:
        return folders_.FirstCdromDrive();
    case PathMacro::InMem:
        return {};
    }
    return {};
}

bool PathMacros::ExpandPathMacros(std::string& path, std::size_t minPos) {
    // Turns the 1-based minPos into an offset for find: 3 becomes 2, and 0 is treated like 1.
    std::size_t lowest = minPos == 0 ? 0 : minPos - 1;
    if (PlayerVersion() >= kEscapingPlayerVersion) {
        std::string lower = AsciiLower(path);
        for (const auto& entry : kPathMacros) {
            // In "mydoc_25" the "_25" stands for the percent sign, so it must be decoded before
            // the search for "mydoc%" below.
            std::size_t at = lower.find(std::string(entry.word) + "_25");
            if (at != std::string::npos && at >= lowest) {
                path = DecodeUnderscoreEscapes(path, at + 1, codePage_);
                break;
            }
        }
    }
    // Lowered again because decoding may have changed the path. Offsets found in this copy are
    // applied to path itself, which relies on both having the same length.
    std::string lower = AsciiLower(path);
    const PathMacroEntry* found = nullptr;
    std::size_t at = 0;
    for (const auto& entry : kPathMacros) {
        at = lower.find(std::string(entry.word) + "%");
        if (at != std::string::npos && at >= lowest) {
            found = &entry;
            break;
        }
    }
    if (!found) return false;
    // Skips the word and its percent sign: in "x/mydoc%/a/b.txt" the word is at 2, and 2 + 5 + 1 =
    // 8 leaves "/a/b.txt".
    std::string rest = path.substr(at + found->word.size() + 1);
    std::replace(rest.begin(), rest.end(), '/', '\\');
    if (found->macro == PathMacro::InMem) {
        path = rest;
        return false;
    }
    std::string folder = Folder(found->macro);
    if (folder.empty()) {
        path = rest;
        return true;
    }
    // Guarantees one separator at the join: "C:\Docs" and "a.txt" give "C:\Docs\a.txt", and an
    // empty rest gives "C:\Docs\".
    if (rest.empty() || rest.front() != '\\') rest.insert(rest.begin(), '\\');
    path = folder + rest;
    return true;
}

} // namespace vt
