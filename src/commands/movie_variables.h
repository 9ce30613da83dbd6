#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vt {

// The movie's variables, reached through the player. Names and values are UTF-16, as the player
// keeps them.
class MovieVariables {
public:
    virtual ~MovieVariables() = default;
    // nullopt when the player raised an error.
    virtual std::optional<std::u16string> GetVariable(std::u16string_view name) = 0;
    virtual void SetVariable(std::u16string_view name, std::u16string_view value) = 0;
};

} // namespace vt
