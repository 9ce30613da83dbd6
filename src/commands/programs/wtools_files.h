#pragma once

#include "session/session_items.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// What deploying and removing the WTools programs needs of the file system. Paths are ANSI text.
class WToolsFileSystem {
public:
    enum class DeleteResult { Deleted, Missing, Failed };

    virtual ~WToolsFileSystem() = default;
    // The file's bytes; nullopt when it cannot be read.
    virtual std::optional<std::string> ReadWholeFile(const std::string& path) = 0;
    // Copies from to to, replacing a file already there; false when the copy failed.
    virtual bool CopyReplacing(const std::string& from, const std::string& to) = 0;
    virtual DeleteResult Delete(const std::string& path) = 0;
    // Removes an empty folder; failures are the caller's to ignore.
    virtual void RemoveFolder(const std::string& path) = 0;
    virtual void Pause(std::chrono::milliseconds duration) = 0;
};

inline constexpr std::string_view kSatelliteOfProgramTagPrefix = "WTOOL.SATELLITE:";
// A file that cannot be deleted (a program still running from it) is tried this often, with this pause
// between the tries.
inline constexpr int kDeleteAttempts = 22;
inline constexpr std::chrono::milliseconds kDeletePause{111};

// The program a "wtools.ini" names on its first line "[" name "]": "W" + name + ".EXE". Nullopt when the
// line is two characters or shorter, lacks the brackets, or the name would not stay a plain file name.
std::optional<std::string> WToolsProgramName(std::string_view iniText);

// For each WTools folder of wtoolsIniFiles (the entries ending in "\"), from the last to the first:
// copies its program from the runtime folder into the folder, and then every satellite tagged
// "WTOOL.SATELLITE:" + the program's name in upper case, recording each copy in wtoolsIniFiles. Entries
// added on the way lie after the current one, so the walk does not visit them. Failures are ignored.
void DeployWToolsPrograms(std::vector<std::string>& wtoolsIniFiles, const std::vector<Satellite>& satellites,
                          std::string_view runtimeDir, WToolsFileSystem& files);

// Walks wtoolsIniFiles from the last entry to the first, removing folders (the entries ending in "\")
// and deleting files; every folder was recorded before the files put into it, so it is empty by its
// turn. Then deletes the satellites, from the last to the first. A file that cannot be deleted is tried
// again after a pause; one that is already gone counts as deleted.
void RemoveWToolsFiles(const std::vector<std::string>& wtoolsIniFiles,
                       const std::vector<Satellite>& satellites, WToolsFileSystem& files);

} // namespace vt
