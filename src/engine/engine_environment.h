#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vt {

// Removed from the environment before the plug-ins are loaded.
inline constexpr std::string_view kAppWindowVariable = "WendrixAppWindow";

struct EngineEnvironmentInputs {
    std::string enginePath; // full path of the engine's own file
    std::uint32_t processId = 0;
    std::uint64_t mainWindow = 0; // the main window handle as a number
    std::string initialDir;       // with or without trailing "\"
    std::string movieFileName;    // the movie item's file name
    std::string runtimeDir;       // with or without trailing "\"
};

// The variables the engine sets for itself, and so for every program it starts, in the order set:
// "WendrixLocalDir_Engine", "WendrixEngine_ID", "WendrixEngine_WH", the engine's file name (the window
// handle again), "WendrixLocalDir_Projector", "WendrixLocalDir_RootDir", "WendrixLocalDir_InitialDir".
std::vector<std::pair<std::string, std::string>>
EngineEnvironmentVariables(const EngineEnvironmentInputs& inputs);

} // namespace vt
