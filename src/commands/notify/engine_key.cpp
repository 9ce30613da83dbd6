/*
 * Keeps the process-wide mark for engine-made keys, which scopes set and restore, and repeats a
 * key only while it is set.
 */
#include "commands/notify/engine_key.h"

namespace vt {
namespace {

// Only the UI thread sends engine keys.
bool engineKeyFlag = false;

} // namespace

bool EngineKeyBeingSent() noexcept {
    return engineKeyFlag;
}

EngineKeyScope::EngineKeyScope() noexcept : previous_(engineKeyFlag) {
    engineKeyFlag = true;
}

EngineKeyScope::~EngineKeyScope() {
    // Writing false here would clear the mark of an enclosing scope.
    engineKeyFlag = previous_;
}

void RepeatEngineKey(EngineKeys& keys, std::int32_t key) {
    if (!EngineKeyBeingSent()) return;
    keys.SendEngineKey(KeyMessage::Down, key);
    keys.SendEngineKey(KeyMessage::Up, key);
}

} // namespace vt
