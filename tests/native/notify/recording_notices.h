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

    std::optional<std::string> GetVariable(std::string_view) override { return std::nullopt; }
    void SetVariable(std::string_view name, std::string_view value) override;
    void SendEngineKey(KeyMessage message, std::int32_t key) override;
};

} // namespace vt::testing
