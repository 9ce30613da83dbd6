#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// An add-on: a library or program of the session run once with a window handle and a parameter text,
// at start (the splash screen's and "beforeshow=" commands) and at close (the credits screen's).
struct AddOnCommand {
    enum class Kind { Library, Program, Nothing };
    Kind kind = Kind::Nothing;
    std::string path;       // runtime folder + the command line's file name
    std::string parameters; // the rest of the command line after its first space
};

// Splits commandLine at its first space into a file name in the runtime folder and parameters; the
// file's extension, lower-cased, says what it is: ".dll" a library, ".exe" a program, anything else
// nothing. A file name that would leave the runtime folder is nothing too.
AddOnCommand ParseAddOnCommand(std::string_view commandLine, std::string_view runtimeDir);

// The command line a program add-on is started with: its path quoted (the runtime folder may hold
// spaces), a space, the parameters.
std::string AddOnProgramCommandLine(const AddOnCommand& command);

// What running an add-on needs of the engine.
class AddOnHost {
public:
    virtual ~AddOnHost() = default;
    virtual void ClearCustomMenuItems() = 0;
    // Loads the library, calls its "BeforeShow" (a 256-byte scratch buffer, the window, the parameters
    // ending in two zero characters) when it has one, and frees it at once; faults are swallowed.
    virtual void RunLibrary(const std::string& path, std::uintptr_t window,
                            const std::string& parameters) = 0;
    virtual void StartProgram(const std::string& commandLine) = 0;
};

// Runs the add-on of commandLine with window: the custom menu items are cleared first, then the
// library or program runs.
void RunAddOn(std::uintptr_t window, std::string_view commandLine, std::string_view runtimeDir,
              AddOnHost& host);

} // namespace vt
