/*
 * Splits comma-separated command arguments and reads items as numbers or key codes. The wide and
 * narrow overloads share one template each, so both split alike. An item is a view into the
 * caller's text and must not outlive it.
 */
#include "commands/arg_items.h"

#include "commands/command_text.h"

#include <algorithm>
#include <string>

namespace vt {

namespace {

template <class Char> std::basic_string_view<Char> Item(std::basic_string_view<Char> text, std::size_t n) {
    constexpr auto npos = std::basic_string_view<Char>::npos;
    std::size_t start = 0;
    // Stopping at the last comma leaves start just after it: for "a,b" and n = 4, start stays 2
    // and the item is "b". An n of 0 gives the first item, as 1 does.
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t comma = text.find(Char(','), start);
        if (comma == npos) break;
        start = comma + 1;
    }
    const std::size_t end = text.find(Char(','), start);
    return text.substr(start, end == npos ? npos : end - start);
}

template <class Char> std::size_t Count(std::basic_string_view<Char> text) {
    // The formula below would count 1 for an empty text. Empty items do count: "a,,b" gives 3.
    if (text.empty()) return 0;
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), Char(','))) + 1;
}

} // namespace

std::u16string_view ArgItem(std::u16string_view text, std::size_t n) {
    return Item(text, n);
}
std::string_view ArgItem(std::string_view text, std::size_t n) {
    return Item(text, n);
}

std::size_t ArgItemCount(std::u16string_view text) {
    return Count(text);
}
std::size_t ArgItemCount(std::string_view text) {
    return Count(text);
}

std::int32_t ArgNumberOrVariable(std::u16string_view text, std::size_t n, MovieVariables& variables) {
    const std::u16string_view item = ArgItem(text, n);
    // The number is tried first, so a variable whose name reads as a whole number is not looked up
    // here.
    if (auto number = ParseWholeNumber(item)) return *number;
    const std::u16string value = variables.GetVariable(item).value_or(u"0");
    if (auto number = ParseWholeNumber(value)) return *number;
    return LeadingNumber(value);
}

std::optional<std::int32_t> KeyCodeFromText(std::string_view text) {
    // The length test comes first so that a lone digit is a key: "1" gives 49, but "13" gives 13.
    // The unsigned cast keeps codes from 128 up positive.
    if (text.size() == 1) return static_cast<std::int32_t>(static_cast<unsigned char>(text[0]));
    return ParseWholeNumber(text);
}

} // namespace vt
