#pragma once

#include <string>

namespace vt {

// Starts programs for the movie and the session's add-ons.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts a command line (the program, a space, its parameters) shown normally, in the engine's
    // current folder and with its environment, without waiting for it. Whether it started is not
    // reported: a program that cannot start leaves no trace.
    virtual void Start(const std::string& commandLine) = 0;
};

} // namespace vt
