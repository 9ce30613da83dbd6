#include "commands/notify/engine_keys_win.h"

namespace vt {

void WindowEngineKeys::SendEngineKey(KeyMessage message, std::int32_t key) {
    const EngineKeyScope engineMade;
    ::SendMessageW(window_, static_cast<UINT>(message), static_cast<WPARAM>(static_cast<std::uint32_t>(key)),
                   0);
}

} // namespace vt
