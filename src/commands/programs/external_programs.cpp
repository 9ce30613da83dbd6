/*
 * Hands each job to the code that does it, together with the session's items and folders.
 * Deploying has to come before removing, because it records its copies in WToolsIniFiles, which
 * removal works from.
 */
#include "commands/programs/external_programs.h"

#include "commands/command_text.h"
#include "commands/programs/dde_names_win.h"
#include "commands/programs/dde_request.h"
#include "commands/programs/wtools_files.h"

namespace vt {

void ExternalPrograms::DeployWToolsPrograms() {
    vt::DeployWToolsPrograms(items_.WToolsIniFiles, items_.Satellites, runtimeDir_, files_);
}

void ExternalPrograms::RemoveWToolsFiles() {
    vt::RemoveWToolsFiles(items_.WToolsIniFiles, items_.Satellites, files_);
}

bool ExternalPrograms::TryDdeCommand(std::string_view args) {
    // Only a text in the form is worth opening the shared block for.
    if (!StartsWithIgnoreCase(args, "dde:")) return false;
    // The names are read afresh for each request, so a hook library that started in the meantime
    // is found.
    return ParseDdeRequest(args, ReadPublishedDdeNames(runtimeMarkerName_)).has_value();
}

void ExternalPrograms::RunExecCommand(std::string_view commandLine) {
    launcher_.Start(std::string(commandLine));
}

} // namespace vt
