#pragma once

#include <optional>
#include <string>

namespace standin {

// Reads a variables file the way the player does: CreateFileA, GetFileSize, ReadFile, CloseHandle,
// all through the module's import table so a host that redirects them is reached. Traces
// "file <path> ok <n>" or "file <path> fail <code>".
std::optional<std::string> ReadVariablesFile(const std::string& url);

// Runs one named probe of a system call and traces "probe <name> <result>". Unknown names are
// traced as "unknown".
void RunProbe(const std::string& name, const std::string& arg);

} // namespace standin
