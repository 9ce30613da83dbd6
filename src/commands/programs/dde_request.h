#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vt {

// The two names the input hook library publishes for its DDE service.
struct DdeNames {
    std::string service;
    std::string topic;
};

// The names from the shared block's view (short strings at their offsets).
DdeNames DdeNamesFromSharedBlock(std::span<const std::uint8_t> view);

// An accepted request of the form "dde:" service ":" topic ":" request.
struct DdeRequest {
    std::string target;
    std::string parameters;
    // The field after ",," at the parameters' first comma, when it is a number; -1 asks for a new window.
    std::optional<std::int32_t> windowNumber;
};

// The "exec" argument as a DDE request for the published names, or nullopt when it is none (or is one
// whose parameters are empty, which is not accepted). "dde:" compares without regard to case, the names
// exactly; without published names (either one empty) no argument is a DDE request.
//
// The request is trimmed. Quoted ("target" rest), the parameters are the text after the closing quote,
// empty when there is none or nothing follows it; unquoted, the target is the whole request and the
// parameters a single space.
std::optional<DdeRequest> ParseDdeRequest(std::string_view argument, const DdeNames& names);

} // namespace vt
