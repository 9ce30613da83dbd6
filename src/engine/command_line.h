#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vt {

// The parameters of a command line after the program name, split as the engine has always split
// them: blanks and control characters separate, double quotes group and are dropped, no escapes.
std::vector<std::string> CommandLineParameters(std::string_view commandLine);

// What the start-up reads from the parameters. Switch letters are compared without regard to case.
struct CommandLine {
    std::vector<std::string> params;
    std::string FirstParam;    // the first parameter in upper case
    bool Uninstall = false;    // "/UNINSTALL" first: the uninstaller runs instead of the engine
    bool CommandLineC = false; // "/C" first: configuration start
    int MonitorNumber = -1;    // "/m:" + number (1-based), "/m:all" gives 0; none or no number gives -1
};

CommandLine ParseCommandLine(std::vector<std::string> params);

// The monitor named by the last "/m:" switch: its number, 0 for "all", -1 for none or no number.
int MonitorNumberFromSwitches(const std::vector<std::string>& params);

// The variables the movie gets at start: "WendrixVantropePresent" = "1", "Param" + N for every parameter
// (N from 1) and "ParamCount", in that order.
std::vector<std::pair<std::string, std::string>> StartMovieVariables(const std::vector<std::string>& params);

} // namespace vt
