#pragma once

#include "commands/movie_variables.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vt {

// Command arguments are comma-separated items counted from 1. Item n is the text between the
// (n-1)-th and the n-th comma, untrimmed; past the last comma every item is the remainder after it,
// so for "a,b" the items 2, 3 and 4 are all "b". An empty text has empty items.
std::u16string_view ArgItem(std::u16string_view text, std::size_t n);
std::string_view ArgItem(std::string_view text, std::size_t n);
// 0 for an empty text, otherwise 1 + the number of commas.
std::size_t ArgItemCount(std::u16string_view text);
std::size_t ArgItemCount(std::string_view text);

// Item n as a whole number (see ParseWholeNumber); failing that, the item names a movie variable whose
// value is parsed the same way ("0" when reading it fails); failing that, the value's leading digits.
std::int32_t ArgNumberOrVariable(std::u16string_view text, std::size_t n, MovieVariables& variables);

// A key code given by the movie, in the ANSI code page: exactly one character is that character's
// code ("1" is 49), anything else a whole number; nullopt when it is neither.
std::optional<std::int32_t> KeyCodeFromText(std::string_view text);

} // namespace vt
