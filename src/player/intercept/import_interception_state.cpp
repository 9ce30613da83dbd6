/*
 * Keeps the texts and callbacks that the engine sets and the replacements read behind one mutex,
 * and hands them out as copies, so a reader on another thread does not see one half changed.
 */
#include "player/intercept/import_interception_state.h"

namespace vt {

void InterceptionState::SetCustomCursorPath(std::string path) {
    std::lock_guard guard(lock_);
    hasCustomCursor_.store(!path.empty());
    cursorPath_ = std::move(path);
}

std::string InterceptionState::CustomCursorPath() const {
    std::lock_guard guard(lock_);
    return cursorPath_;
}

void InterceptionState::SetMenuStateSource(std::function<EngineMenuState()> source) {
    std::lock_guard guard(lock_);
    menuState_ = std::move(source);
}

EngineMenuState InterceptionState::MenuState() const {
    std::function<EngineMenuState()> source;
    {
        // The callback is copied under the lock and run after the lock is released, so it may
        // itself call into this state without deadlocking on the non-recursive mutex.
        std::lock_guard guard(lock_);
        source = menuState_;
    }
    return source ? source() : EngineMenuState{};
}

void InterceptionState::SetExtraLineHandler(std::function<void(std::uint32_t)> handler) {
    std::lock_guard guard(lock_);
    extraLineHandler_ = std::move(handler);
}

void InterceptionState::RunExtraLine(std::uint32_t id) const {
    std::function<void(std::uint32_t)> handler;
    {
        std::lock_guard guard(lock_);
        handler = extraLineHandler_;
    }
    if (handler) handler(id);
}

InterceptionState& Interception() {
    static InterceptionState state;
    return state;
}

} // namespace vt
