#pragma once

#include "config/engine_settings.h"
#include "session/session_items.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace vt {

// Programs the engine starts for the movie: the helper programs and satellites of the session's
// "wtools.ini" files, the movie's "exec" command lines and its DDE requests. Handed the window, the
// settings, the session's items (the ini files and satellites, which it deletes again at shutdown)
// and the runtime folder (a reference: the folder is made after this object). Texts are ANSI, as the
// system calls that start programs take them.
class ExternalPrograms {
public:
    ExternalPrograms(HWND window, const EngineSettings& settings, SessionItems& items,
                     const std::string& runtimeDir);
    ExternalPrograms(const ExternalPrograms&) = delete;
    ExternalPrograms& operator=(const ExternalPrograms&) = delete;

    // The satellite programs named by the "wtools.ini" files, once the items are extracted.
    void DeployWToolsPrograms();
    // The satellites' ini files, their folders and programs, at shutdown.
    void RemoveWToolsFiles();
    // The DDE form of "exec": true when the text was in that form and has been dealt with.
    bool TryDdeCommand(std::string_view args);
    // "exec" with a plain command line.
    void RunExecCommand(std::string_view commandLine);

private:
    HWND window_;
    const EngineSettings& settings_;
    SessionItems& items_;
    const std::string& runtimeDir_;
};

} // namespace vt
