#pragma once

#include <string>
#include <vector>

namespace vt {

// The executable as its own uninstaller ("/UNINSTALL" with the list file and "/DELETEEXE"), run by
// the program body in place of the engine: the main window and the session are never touched.
// Handed the command line's parameters.
class UninstallMode {
public:
    explicit UninstallMode(std::vector<std::string> params) : params_(std::move(params)) {}

    // Returns the process's exit code.
    int Run();

private:
    std::vector<std::string> params_;
};

} // namespace vt
