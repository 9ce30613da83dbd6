#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vt {

// The movie's variables, reached through the player (single-byte text, see ansi_code_page.h).
class MovieVariables {
public:
    virtual ~MovieVariables() = default;
    // nullopt when the player raised an error.
    virtual std::optional<std::string> GetVariable(std::string_view name) = 0;
    virtual void SetVariable(std::string_view name, std::string_view value) = 0;
};

} // namespace vt
