#pragma once

#include "commands/programs/program_launcher_win.h"
#include "commands/programs/wtools_files_win.h"
#include "session/session_items.h"

#include <string>
#include <string_view>

namespace vt {

// Programs the engine starts for the movie: the helper programs and satellites of the session's
// "wtools.ini" files, the movie's "exec" command lines and its DDE requests. Handed the session's
// items (the ini files and satellites, which it deletes again at shutdown), the runtime folder and the
// runtime folder's marker, which names the shared block the input hook library publishes its DDE names
// in (references: both are made after this object). Texts are ANSI, as the system calls that start
// programs take them.
class ExternalPrograms {
public:
    ExternalPrograms(SessionItems& items, const std::string& runtimeDir, const std::string& runtimeMarkerName)
        : items_(items), runtimeDir_(runtimeDir), runtimeMarkerName_(runtimeMarkerName) {}
    ExternalPrograms(const ExternalPrograms&) = delete;
    ExternalPrograms& operator=(const ExternalPrograms&) = delete;

    // The WTools programs and their satellites, copied into their folders once the items are extracted.
    void DeployWToolsPrograms();
    // The copies, the ini files and their folders, and the satellites, at shutdown.
    void RemoveWToolsFiles();
    // The DDE form of "exec" for the published service and topic: true when the text was such a request
    // (which starts nothing).
    bool TryDdeCommand(std::string_view args);
    // "exec" with a plain command line: started as it is, not waited for.
    void RunExecCommand(std::string_view commandLine);

private:
    SessionItems& items_;
    const std::string& runtimeDir_;
    const std::string& runtimeMarkerName_;
    Win32WToolsFileSystem files_;
    Win32ProgramLauncher launcher_;
};

} // namespace vt
