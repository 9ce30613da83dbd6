#pragma once

#include <string>
#include <utility>
#include <vector>

namespace standin {

// Decodes "%XX" escapes and "+" (a space) of URL-encoded text; a "%" without two hex digits stays.
std::string UrlDecode(const std::string& text);

// Splits "a=1&b=2" into decoded name/value pairs, in order. Pieces without a name are dropped;
// a piece without "=" has an empty value. Line breaks at the end of a file are not part of a value.
std::vector<std::pair<std::string, std::string>> ParseVariables(const std::string& text);

} // namespace standin
