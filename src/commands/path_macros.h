#pragma once

#include "commands/ansi_code_page.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace vt {

// Where the folders behind the path macros come from; the Win32 side asks the system. Every answer is
// a single-byte path, empty when the folder is unknown.
class MacroFolderSource {
public:
    virtual ~MacroFolderSource() = default;
    // The engine's own executable, full path.
    virtual std::string ExecutablePath() = 0;
    // The shell's documents and application-data folders.
    virtual std::string DocumentsFolder() = 0;
    virtual std::string AppDataFolder() = 0;
    // The per-run folder, with or without its trailing separator.
    virtual std::string RuntimeFolder() = 0;
    // The first of a: to z: whose root is a CD-ROM drive, as "x:".
    virtual std::string FirstCdromDrive() = 0;
};

enum class PathMacro { Local, MyDoc, MyAppData, MySol, WTemp, CdRom, InMem };

struct PathMacroEntry {
    PathMacro macro;
    std::string_view word;
};

// Searched in this order; a macro is written as its word followed by "%".
inline constexpr std::array<PathMacroEntry, 7> kPathMacros = {{{PathMacro::Local, "local"},
                                                               {PathMacro::MyDoc, "mydoc"},
                                                               {PathMacro::MyAppData, "myappdata"},
                                                               {PathMacro::MySol, "mysol"},
                                                               {PathMacro::WTemp, "wtemp"},
                                                               {PathMacro::CdRom, "cdrom"},
                                                               {PathMacro::InMem, "inmem"}}};

// The player's store of shared objects below the application-data folder.
inline constexpr std::string_view kSharedObjectSuffix = "\\Macromedia\\Flash Player\\localhost";

// Turns macro paths into real ones. Safe to use from any thread: the player's file calls expand names
// on threads of their own. The two shell folders are asked for once and kept; an empty answer is not
// kept and is asked for again next time.
class PathMacros {
public:
    PathMacros(MacroFolderSource& folders, const AnsiCodePage& codePage)
        : folders_(folders), codePage_(codePage) {}

    // The player's FlashVersion; from 6.0 on (0x60000) escaped macros ("mydoc_25") are decoded first.
    void SetPlayerVersion(std::uint32_t version) { playerVersion_.store(version); }
    std::uint32_t PlayerVersion() const { return playerVersion_.load(); }

    // Finds the first macro of the table (table order, not text order) at a 1-based position of at
    // least minPos; everything up to its "%" is dropped, "/" in the rest become "\" and the macro's
    // folder is put in front. Returns false when there is no macro (path unchanged) and for the
    // in-memory macro (path left as the rest). A macro whose folder is unknown gives true with the
    // path left as the rest.
    bool ExpandPathMacros(std::string& path, std::size_t minPos = 1);

    // The folder a macro stands for ("" for the in-memory macro and for unknown folders).
    std::string Folder(PathMacro macro);

private:
    std::string CachedShellFolder(std::string& cache, std::string (MacroFolderSource::*ask)());

    MacroFolderSource& folders_;
    const AnsiCodePage& codePage_;
    std::atomic<std::uint32_t> playerVersion_{0};
    std::mutex cacheLock_;
    std::string documents_;
    std::string appData_;
};

} // namespace vt
