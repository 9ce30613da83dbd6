#pragma once

#include "commands/programs/program_launcher.h"

namespace vt {

// Starts programs with CreateProcessW from ANSI command lines: the system finds the program as for any
// command line (the engine's folder, the current folder, the system folders, the path), the window is
// shown normally, and the engine neither waits for the program nor keeps its handles.
class Win32ProgramLauncher : public ProgramLauncher {
public:
    void Start(const std::string& commandLine) override;
};

} // namespace vt
