#include "commands/arg_items.h"

#include "commands/command_text.h"

#include <string>

namespace vt {

std::string_view ArgItem(std::string_view text, std::size_t n) {
    std::size_t start = 0;
    for (std::size_t i = 1; i < n; ++i) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    std::size_t end = text.find(',', start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::size_t ArgItemCount(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t commas = 0;
    for (char c : text) commas += c == ',';
    return commas + 1;
}

std::int32_t ArgNumberOrVariable(std::string_view text, std::size_t n, MovieVariables& variables) {
    std::string_view item = ArgItem(text, n);
    if (auto number = ParseWholeNumber(item)) return *number;
    std::string value = variables.GetVariable(item).value_or("0");
    if (auto number = ParseWholeNumber(value)) return *number;
    return LeadingNumber(value);
}

std::optional<std::int32_t> KeyCodeFromText(std::string_view text) {
    if (text.size() == 1) return static_cast<std::int32_t>(static_cast<unsigned char>(text[0]));
    return ParseWholeNumber(text);
}

} // namespace vt
