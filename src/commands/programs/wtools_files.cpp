/*
 * Copies helper programs and their satellites into the WTools folders and later deletes them, with
 * one vector as the record for both. Deploying reads the ini file in each folder to learn the
 * program's name and appends the path of each copy. Removing walks the same vector backwards, so
 * the copies go before the folders that hold them.
 */
#include "commands/programs/wtools_files.h"

#include "base/relative_path.h"
#include "commands/command_text.h"

namespace vt {
namespace {

std::string_view FirstLine(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

std::string FileNameOf(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string WithBackslash(std::string_view dir) {
    std::string result(dir);
    if (!result.empty() && result.back() != '\\') result += '\\';
    return result;
}

void DeleteWithRetries(WToolsFileSystem& files, const std::string& path) {
    for (int attempt = 1; attempt <= kDeleteAttempts; ++attempt) {
        if (files.Delete(path) != WToolsFileSystem::DeleteResult::Failed) return;
        // No pause follows the last try: 22 tries make 21 pauses of 111 ms, so a file that stays
        // locked costs about 2.3 seconds.
        if (attempt < kDeleteAttempts) files.Pause(kDeletePause);
    }
}

} // namespace

std::optional<std::string> WToolsProgramName(std::string_view iniText) {
    const std::string_view line = FirstLine(iniText);
    // "[abc]" gives "Wabc.EXE", while "[]" has just two characters and names nothing. A space
    // after the closing bracket is enough to refuse the line.
    if (line.size() <= 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    std::string program = "W" + std::string(line.substr(1, line.size() - 2)) + ".EXE";
    // The name comes from a file's text and is appended to two folders, so it must not carry a
    // path of its own.
    if (!IsPlainFileName(program)) return std::nullopt;
    return program;
}

void DeployWToolsPrograms(std::vector<std::string>& wtoolsIniFiles, const std::vector<Satellite>& satellites,
                          std::string_view runtimeDir, WToolsFileSystem& files) {
    const std::string runtime = WithBackslash(runtimeDir);
    // The test comes before the decrement, so the body sees size - 1 down to 0 and an empty vector
    // is not entered.
    for (std::size_t i = wtoolsIniFiles.size(); i-- > 0;) {
        // A copy, not a reference: push_back below may move the vector's elements.
        const std::string folder = wtoolsIniFiles[i];
        if (folder.empty() || folder.back() != '\\') continue;
        const std::optional<std::string> ini = files.ReadWholeFile(folder + std::string(kWToolsIniName));
        if (!ini) continue;
        const std::optional<std::string> program = WToolsProgramName(*ini);
        if (!program) continue;

        // The result is not looked at. The path is recorded either way, and removal treats a
        // missing file as done.
        files.CopyReplacing(runtime + *program, folder + *program);
        wtoolsIniFiles.push_back(folder + *program);
        // Tags compare exactly, so they must be in upper case: "Wabc.EXE" looks for
        // "WTOOL.SATELLITE:WABC.EXE".
        const std::string satelliteTag = std::string(kSatelliteOfProgramTagPrefix) + AsciiUpper(*program);
        for (const Satellite& satellite : satellites) {
            if (satellite.tag != satelliteTag) continue;
            const std::string copy = folder + FileNameOf(satellite.path);
            files.CopyReplacing(satellite.path, copy);
            wtoolsIniFiles.push_back(copy);
        }
    }
}

void RemoveWToolsFiles(const std::vector<std::string>& wtoolsIniFiles,
                       const std::vector<Satellite>& satellites, WToolsFileSystem& files) {
    for (auto it = wtoolsIniFiles.rbegin(); it != wtoolsIniFiles.rend(); ++it) {
        if (!it->empty() && it->back() == '\\') {
            // The final backslash, which marks the entry as a folder, is cut off.
            files.RemoveFolder(it->substr(0, it->size() - 1));
        } else if (!it->empty()) {
            DeleteWithRetries(files, *it);
        }
    }
    for (auto it = satellites.rbegin(); it != satellites.rend(); ++it) DeleteWithRetries(files, it->path);
}

} // namespace vt
