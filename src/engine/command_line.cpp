/*
 * Turns a raw command line into parameters, start-up switches and movie variables.
 * CommandLineParameters splits the text and drops the program name. ParseCommandLine takes such a
 * list, tests its first entry for the switches that count only there, and has
 * MonitorNumberFromSwitches search the whole list for the monitor. StartMovieVariables passes the
 * parameters on with their case unchanged.
 */
#include "engine/command_line.h"

#include <charconv>
#include <cstdint>

namespace vt {
namespace {

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool IsSeparator(char c) {
    // Without the cast, bytes above 127 would be negative where char is signed, and accented
    // letters would split words.
    return static_cast<unsigned char>(c) <= ' ';
}

// A whole decimal number with an optional sign, within the range of int.
bool ParseInt(std::string_view text, int& value) {
    // from_chars accepts a minus sign but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::vector<std::string> CommandLineParameters(std::string_view commandLine) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < commandLine.size()) {
        while (i < commandLine.size() && IsSeparator(commandLine[i])) ++i;
        if (i >= commandLine.size()) break;
        std::string token;
        bool quoted = false;
        bool hadQuotes = false;
        // Quotes may open in the middle of a parameter: a" "b gives the single token "a b". An
        // unclosed quote runs to the end of the text.
        for (; i < commandLine.size() && (quoted || !IsSeparator(commandLine[i])); ++i) {
            if (commandLine[i] == '"') {
                quoted = !quoted;
                hadQuotes = true;
            } else {
                token += commandLine[i];
            }
        }
        // A quoted empty parameter is no parameter at all.
        if (!token.empty() || !hadQuotes) tokens.push_back(std::move(token));
    }
    if (!tokens.empty()) tokens.erase(tokens.begin()); // the program name
    return tokens;
}

int MonitorNumberFromSwitches(const std::vector<std::string>& params) {
    int number = -1;
    for (const auto& param : params) {
        if (param.size() < 3 || UpperAscii(param.substr(0, 3)) != "/M:") continue;
        const std::string value = param.substr(3);
        if (UpperAscii(value) == "ALL") {
            number = 0;
        } else if (!ParseInt(value, number)) {
            // ParseInt may already have stored leading digits: "/m:2x" leaves 2 in number before
            // it fails. The reset also means that a bad later switch cancels a good earlier one.
            number = -1;
        }
    }
    return number;
}

CommandLine ParseCommandLine(std::vector<std::string> params) {
    CommandLine line;
    line.params = std::move(params);
    // Without parameters FirstParam stays empty, so both switches below are false.
    if (!line.params.empty()) line.FirstParam = UpperAscii(line.params.front());
    line.Uninstall = line.FirstParam == "/UNINSTALL";
    line.CommandLineC = line.FirstParam == "/C";
    line.MonitorNumber = MonitorNumberFromSwitches(line.params);
    return line;
}

std::vector<std::pair<std::string, std::string>> StartMovieVariables(const std::vector<std::string>& params) {
    std::vector<std::pair<std::string, std::string>> variables;
    variables.emplace_back("WendrixVantropePresent", "1");
    // Two parameters give Param1, Param2 and a ParamCount of "2".
    for (std::size_t i = 0; i < params.size(); ++i)
        variables.emplace_back("Param" + std::to_string(i + 1), params[i]);
    variables.emplace_back("ParamCount", std::to_string(params.size()));
    return variables;
}

} // namespace vt
