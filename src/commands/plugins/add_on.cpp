/*
 * Turns a command line into an add-on and runs it through a host interface. RunAddOn clears the
 * custom menu items, even for a command that then names nothing runnable, parses the line and
 * switches on the kind it got. Parsing works on text alone and leaves loading and starting to the
 * host.
 */
#include "commands/plugins/add_on.h"

#include "base/relative_path.h"
#include "commands/command_text.h"

namespace vt {

AddOnCommand ParseAddOnCommand(std::string_view commandLine, std::string_view runtimeDir) {
    const std::size_t space = commandLine.find(' ');
    const std::string_view fileName = commandLine.substr(0, space);
    AddOnCommand command;
    if (space != std::string_view::npos) command.parameters = commandLine.substr(space + 1);
    if (fileName.empty() || !IsPathBelowFolder(fileName)) return command;

    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.find_last_of("\\/");
    // A dot before the last slash belongs to a folder: in "tools.v2\run" the dot is at 5 and the
    // slash at 8, so there is no extension and the kind stays Nothing.
    const std::string extension =
        dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)
            ? std::string()
            : AsciiLower(fileName.substr(dot));
    if (extension == ".dll") {
        command.kind = AddOnCommand::Kind::Library;
    } else if (extension == ".exe") {
        command.kind = AddOnCommand::Kind::Program;
    } else {
        return command;
    }
    command.path = std::string(runtimeDir);
    // An empty runtime folder gets no backslash, which would make the path start at the drive's
    // root.
    if (!command.path.empty() && command.path.back() != '\\') command.path += '\\';
    command.path += fileName;
    return command;
}

std::string AddOnProgramCommandLine(const AddOnCommand& command) {
    return "\"" + command.path + "\" " + command.parameters;
}

void RunAddOn(std::uintptr_t window, std::string_view commandLine, std::string_view runtimeDir,
              AddOnHost& host) {
    host.ClearCustomMenuItems();
    const AddOnCommand command = ParseAddOnCommand(commandLine, runtimeDir);
    switch (command.kind) {
    case AddOnCommand::Kind::Library:
        host.RunLibrary(command.path, window, command.parameters);
        break;
    case AddOnCommand::Kind::Program:
        host.StartProgram(AddOnProgramCommandLine(command));
        break;
    case AddOnCommand::Kind::Nothing:
        break;
    }
}

} // namespace vt
