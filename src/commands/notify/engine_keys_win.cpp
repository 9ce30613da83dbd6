/*
 * Sends key messages synchronously, so the engine-made mark, set for the scope, covers the
 * window's handling of them.
 */
#include "commands/notify/engine_keys_win.h"

namespace vt {

void WindowEngineKeys::Send(KeyMessage message, std::int32_t key, LPARAM flags) {
    const EngineKeyScope engineMade;
    ::SendMessageW(window_, static_cast<UINT>(message), static_cast<WPARAM>(static_cast<std::uint32_t>(key)),
                   flags);
}

} // namespace vt
