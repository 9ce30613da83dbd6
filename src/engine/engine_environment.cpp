/*
 * Builds the list of names and values that describe the running engine, as plain data: setting
 * them is left to the caller. The inputs are copied into new strings, with folders brought to one
 * form first, so the result does not depend on how a folder was written.
 */
#include "engine/engine_environment.h"

namespace vt {
namespace {

// A folder without its trailing "\", except a drive's root, which needs it ("C:\").
std::string WithoutTrailingBackslash(std::string_view dir) {
    while (dir.size() > 1 && dir.back() == '\\' && !(dir.size() == 3 && dir[1] == ':')) dir.remove_suffix(1);
    return std::string(dir);
}

std::string Join(std::string_view dir, std::string_view name) {
    std::string path = WithoutTrailingBackslash(dir);
    // A drive's root still ends in a backslash here, so "C:\" and "a.dat" give "C:\a.dat"; an
    // empty folder gives the bare name.
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + std::string(name);
}

std::string FileNameOf(std::string_view path) {
    // The colon also separates, so "C:a.exe" gives "a.exe".
    auto cut = path.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

} // namespace

std::vector<std::pair<std::string, std::string>>
EngineEnvironmentVariables(const EngineEnvironmentInputs& inputs) {
    // The handle goes out as decimal text.
    const std::string window = std::to_string(inputs.mainWindow);
    return {
        {"WendrixLocalDir_Engine", inputs.enginePath},
        {"WendrixEngine_ID", std::to_string(inputs.processId)},
        {"WendrixEngine_WH", window},
        {FileNameOf(inputs.enginePath), window},
        {"WendrixLocalDir_Projector", Join(inputs.initialDir, inputs.movieFileName)},
        {"WendrixLocalDir_RootDir", WithoutTrailingBackslash(inputs.runtimeDir)},
        {"WendrixLocalDir_InitialDir", WithoutTrailingBackslash(inputs.initialDir)},
    };
}

} // namespace vt
