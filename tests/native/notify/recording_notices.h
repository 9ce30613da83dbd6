#pragma once

#include "commands/movie_variables.h"
#include "commands/notify/engine_key.h"

#include <string>
#include <vector>

namespace vt::testing {

// One log of what reaches the movie: "var NAME VALUE", "down KEY", "up KEY", and whatever the test
// adds for the action a notice brackets.
class NoticeLog : public MovieVariables, public EngineKeys {
public:
    std::vector<std::string> lines;
    bool failWrites = false;

    std::optional<std::u16string> GetVariable(std::u16string_view) override { return std::nullopt; }
    // Names and values go into the log unit by unit, anything beyond ASCII as "?".
    void SetVariable(std::u16string_view name, std::u16string_view value) override;
    void SendEngineKey(KeyMessage message, std::int32_t key) override;
};

} // namespace vt::testing
