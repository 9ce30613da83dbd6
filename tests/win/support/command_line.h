#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vt::e2e {

// Quotes one argument so that the usual Windows parsers (the C runtime's and CommandLineToArgvW)
// give it back unchanged: quotes only when needed, backslashes doubled only before a quote.
std::wstring QuoteArgument(std::wstring_view argument);

// The command line for CreateProcessW: the program and every argument, each quoted as needed.
std::wstring BuildCommandLine(std::wstring_view program, const std::vector<std::wstring>& arguments);

} // namespace vt::e2e
