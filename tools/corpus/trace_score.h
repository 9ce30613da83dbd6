#pragma once

#include <string>
#include <vector>

namespace vt::corpus {

// Lines of a trace; a final line break ends the last line rather than starting another.
std::vector<std::string> TraceLines(const std::string& text);

// The share of expected lines that appear in the actual ones in the same order (the longest common
// subsequence over the expected count); 1 for two empty traces, 0 when only the expected one is.
double InOrderShare(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

} // namespace vt::corpus
