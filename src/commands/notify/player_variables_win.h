#pragma once

#include "commands/movie_variables.h"
#include "player/player_control.h"

namespace vt {

// The movie's variables through the main window's player, while there is one. Reads of a variable are not
// needed by the notices and give nothing.
class PlayerSlotVariables : public MovieVariables {
public:
    explicit PlayerSlotVariables(const PlayerSlot& player) : player_(player) {}
    std::optional<std::u16string> GetVariable(std::u16string_view name) override;
    void SetVariable(std::u16string_view name, std::u16string_view value) override;

private:
    const PlayerSlot& player_;
};

} // namespace vt
