#include "commands/programs/external_programs.h"

namespace vt {

ExternalPrograms::ExternalPrograms(HWND window, const EngineSettings& settings, SessionItems& items,
                                   const std::string& runtimeDir)
    : window_(window), settings_(settings), items_(items), runtimeDir_(runtimeDir) {}

void ExternalPrograms::DeployWToolsPrograms() {
    // Not built yet: the satellite programs of "wtools.ini".
}

void ExternalPrograms::RemoveWToolsFiles() {
    // Not built yet: removing the satellites' files.
}

bool ExternalPrograms::TryDdeCommand(std::string_view) {
    // Not built yet: DDE requests.
    return false;
}

void ExternalPrograms::RunExecCommand(std::string_view) {
    // Not built yet: starting the movie's command lines.
}

} // namespace vt
