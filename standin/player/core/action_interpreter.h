#pragma once

#include "standin/player/core/action_value.h"

#include <cstdint>
#include <span>
#include <string>

namespace standin {

// What the actions reach outside the stack: the root timeline, its variables and the host.
class ActionContext {
public:
    virtual ~ActionContext() = default;
    virtual ActionValue GetVariable(const std::string& name) = 0;
    virtual void SetVariable(const std::string& name, const ActionValue& value) = 0;
    virtual void GetUrl(const std::string& url, const std::string& target, std::uint8_t flags) = 0;
    virtual void Trace(const std::string& text) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void NextFrame() = 0;
    virtual void PreviousFrame() = 0;
    virtual void GotoFrame(int frame) = 0;
    virtual void GotoLabel(const std::string& label) = 0;
    virtual void Skipped(const std::string& what) = 0;
};

// Limits that keep a hostile or looping script from hanging or exhausting the player. The budget
// counts actions, and pushing a string costs one more per kilobyte.
inline constexpr std::size_t kActionBudget = 200000;
inline constexpr std::size_t kMaxStackDepth = 10000;
inline constexpr std::size_t kMaxStringBytes = 64u << 10;

// Runs one action list (a DoAction body) of a movie of the given SWF version, spending budget.
// Unknown actions are skipped and reported; a list cut short, a branch out of the list or an
// exhausted budget ends the run.
void RunActions(std::span<const std::uint8_t> actions, int version, ActionContext& context,
                std::size_t& budget);

} // namespace standin
