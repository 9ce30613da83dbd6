/*
 * Reads the published DDE names from the shared block's bytes and takes an "exec" argument apart
 * against them. The parser consumes the text from the front, first the scheme, then service and
 * topic with their colons, and splits the rest into target and parameters, where it finally looks
 * for a window number.
 */
#include "commands/programs/dde_request.h"

#include "commands/command_text.h"
#include "player/hookbridge/shared_block_layout.h"

namespace vt {

DdeNames DdeNamesFromSharedBlock(std::span<const std::uint8_t> view) {
    return {shared_block::ReadShortString(view, shared_block::kDdeServiceName),
            shared_block::ReadShortString(view, shared_block::kDdeTopicName)};
}

namespace {

// Takes name and the colon after it from the front of text.
bool TakeName(std::string_view& text, std::string_view name) {
    // The size test comes first because the colon is read at index name.size(). On failure text is
    // left as it was.
    if (text.size() <= name.size() || text.substr(0, name.size()) != name || text[name.size()] != ':')
        return false;
    text.remove_prefix(name.size() + 1);
    return true;
}

std::optional<std::int32_t> WindowNumber(std::string_view parameters) {
    const std::size_t comma = parameters.find(',');
    // Only the first comma counts, and it must be doubled: ",,5,x" gives the field "5", while
    // "a,b,,5" gives no number.
    if (comma == std::string_view::npos || comma + 1 >= parameters.size() || parameters[comma + 1] != ',')
        return std::nullopt;
    std::string_view field = parameters.substr(comma + 2);
    field = field.substr(0, field.find(','));
    return ParseWholeNumber(TrimText(field));
}

} // namespace

std::optional<DdeRequest> ParseDdeRequest(std::string_view argument, const DdeNames& names) {
    constexpr std::string_view kScheme = "dde:";
    if (names.service.empty() || names.topic.empty()) return std::nullopt;
    if (!StartsWithIgnoreCase(argument, kScheme)) return std::nullopt;
    std::string_view rest = argument.substr(kScheme.size());
    if (!TakeName(rest, names.service) || !TakeName(rest, names.topic)) return std::nullopt;

    const std::string_view request = TrimText(rest);
    DdeRequest result;
    // For example, "a.htm",,5 with its quotes gives the target a.htm, the parameters ,,5 and
    // window number 5. Without a closing quote the rest is all target, the parameters stay empty
    // and the request is refused below.
    if (!request.empty() && request.front() == '"') {
        const std::string_view quoted = request.substr(1);
        const std::size_t close = quoted.find('"');
        result.target = quoted.substr(0, close);
        if (close != std::string_view::npos) result.parameters = quoted.substr(close + 1);
    } else {
        result.target = request;
        // The space gets an unquoted request past the test for empty parameters.
        result.parameters = " ";
    }
    if (result.parameters.empty()) return std::nullopt;
    result.windowNumber = WindowNumber(result.parameters);
    return result;
}

} // namespace vt
